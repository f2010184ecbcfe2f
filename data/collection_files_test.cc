#include "data/collection_files.h"

#include <gtest/gtest.h>

#include "data/catalog.h"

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

}  // namespace
}  // namespace dk
