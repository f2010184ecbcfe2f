/*
 * Checks the layout by the exact bytes it leaves in a scratch folder, covering page breaks, held
 * sections, append mode and refused files. Small page lengths make a break happen within a few
 * lines, and the expected text spells out the filler blanks, footers and form feeds.
 */
#include "rveld/reports/report_layout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

using dk::testing::HasCode;
using dk::testing::IsOk;

namespace dk::rveld {
namespace {

// Gives each test its own folder and the line and page counters that the layouts update by
// reference. scratch_ is declared before dir_ because dir_ is built from its path, and members are
// initialised in order of declaration.
class ReportLayoutTest : public ::testing::Test {
 protected:
  ReportLayoutTest() : dir_(std::make_unique<DataDir>(scratch_.path())) {}
  std::string Bytes(const std::string& name) const { return scratch_.read(name); }
  dk::testing::ScratchDir scratch_;
  std::unique_ptr<DataDir> dir_;
  int line = 0, page = 1;
};

TEST_F(ReportLayoutTest, PagesBreakBeforeASectionThatWouldReachTheFooter) {
  ReportLayout body({.length = 7, .header = {"HEAD", ""}, .footer_col = 3}, line, page);
  ASSERT_TRUE(IsOk(body.open(*dir_, "out.prn")));
  body.print({"a1", "a2"});
  body.print({"b1", "b2"});  // 2 + 2 + 2 > 5 lines above the footer: next page
  body.print({"c1"});
  ASSERT_TRUE(IsOk(body.close()));
  EXPECT_EQ(Bytes("out.prn"),
            "HEAD\r\n\r\na1\r\na2\r\n\r\n\r\n  PAGE   1\r\n\f"
            "HEAD\r\n\r\nb1\r\nb2\r\nc1\r\n\r\n  PAGE   2\r\n\f");
  // Closing a page does not advance the counter, so it still names the last page printed.
  EXPECT_EQ(page, 2);
}

TEST_F(ReportLayoutTest, AGroupHeaderGoesToTheNextPageWithItsFirstLine) {
  ReportLayout body({.length = 7, .header = {"HEAD"}, .footer_col = 3}, line, page);
  ASSERT_TRUE(IsOk(body.open(*dir_, "out.prn")));
  // Header and three lines leave room for 7 - 2 - 4 = 1 line, while the held header and its card
  // need two.
  body.print({"a1", "a2", "a3"});
  body.print_kept_with_next({"RUTH"});  // would fit, but its card would not
  body.print({"card"});
  body.print_kept_with_next({"AARON"});  // held to the end: printed alone
  ASSERT_TRUE(IsOk(body.close()));
  EXPECT_EQ(Bytes("out.prn"),
            "HEAD\r\na1\r\na2\r\na3\r\n\r\n\r\n  PAGE   1\r\n\f"
            "HEAD\r\nRUTH\r\ncard\r\nAARON\r\n\r\n\r\n  PAGE   2\r\n\f");
}

TEST_F(ReportLayoutTest, AnEmptyBodyIsOnePageWithHeaderAndFooter) {
  ReportLayout body({.length = 5, .header = {"H"}, .footer_col = 1}, line, page);
  ASSERT_TRUE(IsOk(body.open(*dir_, "out.prn")));
  ASSERT_TRUE(IsOk(body.close()));
  EXPECT_EQ(Bytes("out.prn"), "H\r\n\r\n\r\n\r\nPAGE   1\r\n\f");
}

TEST_F(ReportLayoutTest, ASectionLongerThanAPageIsStillPrintedOnce) {
  ReportLayout body({.length = 4, .header = {"H"}, .footer_col = 1}, line, page);
  ASSERT_TRUE(IsOk(body.open(*dir_, "out.prn")));
  // One header line plus three is more than the 2 lines above the footer, so no break is tried and
  // the page runs to six lines.
  body.print({"1", "2", "3"});
  ASSERT_TRUE(IsOk(body.close()));
  EXPECT_EQ(Bytes("out.prn"), "H\r\n1\r\n2\r\n3\r\n\r\nPAGE   1\r\n\f");
}

TEST_F(ReportLayoutTest, PlusNameAppendsAndAPlainNameStartsAfresh) {
  {
    ReportLayout title({}, line, page);
    ASSERT_TRUE(IsOk(title.open(*dir_, "out.prn")));
    title.print({"TITLE"});
    ASSERT_TRUE(IsOk(title.close()));
  }
  {
    ReportLayout more({}, line, page);
    ASSERT_TRUE(IsOk(more.open(*dir_, "+out.prn")));
    more.print({"MORE"});
    ASSERT_TRUE(IsOk(more.close()));
  }
  // A default format has length 0, so neither part gets a footer or form feed.
  EXPECT_EQ(Bytes("out.prn"), "TITLE\r\nMORE\r\n");
  // The page counter plays no part here; the plain name alone decides that the earlier lines are
  // gone.
  ReportLayout again({}, line, page);
  ASSERT_TRUE(IsOk(again.open(*dir_, "out.prn")));
  again.print({"NEW"});
  ASSERT_TRUE(IsOk(again.close()));
  EXPECT_EQ(Bytes("out.prn"), "NEW\r\n");
}

TEST_F(ReportLayoutTest, AFolderThatCannotTakeTheFileIsAnError) {
  ReportLayout body({}, line, page);
  // Opening creates a missing file but not a missing folder.
  EXPECT_TRUE(HasCode(body.open(*dir_, "no_such_dir/out.prn"), ErrorCode::kAccessDenied));
  // A FIFO without a reader is refused at once, for a new file and for "+".
  ASSERT_EQ(::mkfifo(dir_->file_path("pipe.prn").c_str(), 0600), 0);
  // A non-blocking open for writing fails at once on a FIFO nobody reads, so the test cannot hang
  // here.
  EXPECT_TRUE(HasCode(body.open(*dir_, "pipe.prn"), ErrorCode::kAccessDenied));
  EXPECT_TRUE(HasCode(body.open(*dir_, "+pipe.prn"), ErrorCode::kAccessDenied));
}

}  // namespace
}  // namespace dk::rveld
