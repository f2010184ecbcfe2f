/*
 * Drives the window with keys queued beforehand and checks the screens the terminal recorded, one
 * for each key read. The queue must end the window itself, as nothing is typed once it runs.
 */
#include "families/value_chart_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/record/field_types.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/snapshot_terminal.h"
#include "runtime/testing/golden.h"

namespace dk::families {
namespace {

// The result is dereferenced unchecked, so pass only real calendar dates.
int32_t Day(int year, int month, int day) { return *DayNumber(year, month, day); }

TEST(ValueChartWindowTest, LeftRightHomeAndEndStepThroughThePoints) {
  const std::vector<ValuePoint> points = {
      {Day(2019, 4, 1), 2000}, {Day(2020, 4, 1), 2400}, {Day(2021, 4, 1), 9000},
      {Day(2022, 4, 1), 3100}, {Day(2023, 4, 1), 3000}};
  SnapshotTerminal term;
  Screens screens(term);
  term.type({key::kLeft, key::kLeft, key::kRight, key::kHome, key::kLeft, key::kEnd,
             key::kRight, key::kEsc});
  ShowValueChart(screens, "AARON, HANK  1954 TOPPS 128", points);
  ASSERT_EQ(term.shots().size(), 8u);
  EXPECT_TRUE(testing::MatchesGolden(term.shots()[0], "families/testdata/chart/screen_last.txt"));
  // Two Lefts from point 5 lead to point 3, the value 9000.
  EXPECT_TRUE(testing::MatchesGolden(term.shots()[2], "families/testdata/chart/screen_outlier.txt"));
  // Entry i is the screen before key i acts: the second Left gives entry 2, and Left on point 1 or
  // Right on point 5 repeats its entry.
  const char* want[] = {"POINT 5 OF 5", "POINT 4 OF 5", "POINT 3 OF 5", "POINT 4 OF 5",
                        "POINT 1 OF 5", "POINT 1 OF 5", "POINT 5 OF 5", "POINT 5 OF 5"};
  for (size_t i = 0; i < 8; ++i)
    EXPECT_NE(term.shots()[i].find(want[i]), std::string::npos) << "key " << i;
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST(ValueChartWindowTest, NoPointsShowTheNoteInstead) {
  SnapshotTerminal term;
  Screens screens(term);
  term.type(key::kEnter);
  ShowValueChart(screens, "AARON, HANK", {});
  ASSERT_EQ(term.shots().size(), 1u);
  EXPECT_NE(term.shots()[0].find(std::string(kNoValueHistory)), std::string::npos);
}

}  // namespace
}  // namespace dk::families
