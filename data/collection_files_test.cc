#include "data/collection_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>

#include "data/catalog.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

using dk::testing::IsOk;

namespace dk {
namespace {

// Programs walk the collection in the order of the start-up check and find
// files by prefix or name: all three must agree with the catalog.
TEST(CollectionFiles, HoldsTheStartupFilesInOrderAndFindsThemByPrefixAndName) {
  CollectionFiles files("/nonexistent");
  auto list = files.collection_files();
  ASSERT_EQ(list.size(), kStartupFiles.size());
  for (size_t k = 0; k < list.size(); ++k) {
    const FileDecl& decl = list[k]->decl();
    EXPECT_EQ(&decl, kStartupFiles[k]) << k;
    EXPECT_EQ(FindFileByPrefix(list, decl.prefix), list[k]) << decl.prefix;
    EXPECT_EQ(FindFileByName(list, decl.file_name), list[k]) << decl.file_name;
  }
  EXPECT_EQ(FindFileByPrefix(list, "PRN"), nullptr);
  EXPECT_EQ(FindFileByName(list, "VU3PNTR.DAT"), nullptr);
  EXPECT_EQ(files.PLA.decl().file_name, "PLAYER.DAT");
}

// Every collection file is either kept open or closed on each menu pass,
// never both: a file added to the collection and forgotten here fails.
TEST(CollectionFiles, EachFileIsKeptOpenOrRestsBetweenMenuPasses) {
  std::set<const FileDecl*> seen;
  for (const FileDecl* decl : kKeptOpenFiles)
    EXPECT_TRUE(seen.insert(decl).second) << decl->file_name;
  for (const FileDecl* decl : kRestingFiles)
    EXPECT_TRUE(seen.insert(decl).second) << decl->file_name;
  EXPECT_EQ(seen, std::set<const FileDecl*>(kStartupFiles.begin(), kStartupFiles.end()));
}

TEST(CollectionFiles, AMenuPassClosesAllButTheFilesKeptOpen) {
  dk::testing::ScratchDir scratch;
  {
    CollectionFiles files(scratch.path());
    for (RecordFile* f : files.collection_files()) ASSERT_TRUE(IsOk(f->create()));
    for (RecordFile* f : files.collection_files()) ASSERT_TRUE(IsOk(f->open()));
    files.close_resting_files();
    for (RecordFile* f : files.collection_files()) {
      bool kept = &f->decl() == &kPlayerDecl || &f->decl() == &kCardDecl;
      EXPECT_EQ(f->is_open(), kept) << f->decl().file_name;
    }
  }
}

}  // namespace
}  // namespace dk
