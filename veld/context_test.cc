#include "veld/context.h"

#include <gtest/gtest.h>

#include "data/catalog.h"
#include "veld/testing/shell_fixture.h"

namespace dk::veld {
namespace {

TEST(VeldContext, FilesAreTheCatalogsInStartupOrder) {
  testing::ScratchDir folder;
  VirtualTerminal term;
  VeldContext ctx(folder.path(), term);
  ASSERT_EQ(ctx.files().size(), kStartupFiles.size());
  for (size_t k = 0; k < kStartupFiles.size(); ++k) {
    EXPECT_EQ(&ctx.files()[k]->decl(), kStartupFiles[k]) << k;
    // Every file is reached by its prefix and its name.
    EXPECT_EQ(ctx.file(kStartupFiles[k]->prefix), ctx.files()[k]);
    EXPECT_EQ(ctx.file_named(kStartupFiles[k]->file_name), ctx.files()[k]);
  }
  EXPECT_EQ(ctx.file_named("VU3PORT.DAT"), &ctx.POR);
  EXPECT_EQ(ctx.file("PRN"), &ctx.PRN);
  EXPECT_EQ(ctx.file("YST"), nullptr);  // the diskette files are not the main program's
}

}  // namespace
}  // namespace dk::veld
