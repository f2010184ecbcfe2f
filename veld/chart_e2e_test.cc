// The value chart end to end: veld runs in tmux at 80x25; F7 on a card of
// the card inventory list and on one of its copies opens the chart of
// their points in VALHIST.DAT, Left steps back a point, Esc returns.
#include <gtest/gtest.h>

#include "data/collection_files.h"
#include "data/testing/collection_builder.h"
#include "runtime/record/field_types.h"
#include "runtime/testing/built_program.h"
#include "runtime/testing/scratch_dir.h"
#include "veld/testing/one_copy_e2e.h"

namespace dk::veld {
namespace {

TEST(ChartEndToEnd, F7OnACardAndOnACopyShowsTheirValueCharts) {
  DK_REQUIRE_PROGRAM("veld");
  dk::testing::ScratchDir folder;
  {
    CollectionFiles files(folder.path());
    const testing::OneCopy made = testing::MakeOneCopy(files);
    dk::testing::CollectionBuilder build(files);
    // A card-wide point, one of the copy G1 and one of a copy sold before.
    struct Point {
      int32_t copy;
      int year;
      int64_t cents;
    };
    for (Point p : {Point{0, 2019, 800}, Point{made.copy, 2020, 1200},
                    Point{made.copy + 1, 2021, 2000}})
      build.Add(files.VAL, [&](ValhistRecord& r) {
        r.NAMENUM = made.player;
        r.UNIQUENUM = made.card;
        r.INVUNIQUE = p.copy;
        r.DATE = *DayNumber(p.year, 5, 1);
        (void)r.AMOUNT.set_scaled(p.cents);
        r.BASIS = "M";
      });
  }

  TmuxSession veld({.command = {dk::testing::BuiltProgram("veld")}, .working_dir = folder.path()});
  ASSERT_TRUE(veld.started()) << veld.error();
  testing::OpenCardList(veld);

  // The card: all three points, the last one shown first.
  ASSERT_TRUE(veld.send_keys({"F7"}));
  ASSERT_TRUE(veld.wait_for("VALUE HISTORY OF 1993 T 179 GRIFFEY, KEN")) << veld.capture();
  ASSERT_TRUE(veld.wait_for("POINT 3 OF 3  05/01/2021  20.00")) << veld.capture();
  EXPECT_TRUE(veld.wait_for("FIRST 8.00  LAST 20.00  LOWEST 8.00  HIGHEST 20.00  CHANGE +150.0%"))
      << veld.capture();
  EXPECT_NE(veld.capture().find("█"), std::string::npos) << veld.capture();
  ASSERT_TRUE(veld.send_keys({"Left"}));
  ASSERT_TRUE(veld.wait_for("POINT 2 OF 3  05/01/2020  12.00")) << veld.capture();
  ASSERT_TRUE(veld.send_keys({"Escape"}));
  ASSERT_TRUE(veld.wait_for("CARD INVENTORY DISPLAY")) << veld.capture();

  // The copy G1: its own point and the card-wide one.
  ASSERT_TRUE(veld.send_keys({"Enter"}));
  ASSERT_TRUE(veld.wait_for("INVENTORY DISPLAY OF INDIVIDUAL CARDS")) << veld.capture();
  ASSERT_TRUE(veld.send_keys({"F7"}));
  ASSERT_TRUE(veld.wait_for("GRIFFEY, KEN, LINE G1")) << veld.capture();
  ASSERT_TRUE(veld.wait_for("POINT 2 OF 2  05/01/2020  12.00")) << veld.capture();
  ASSERT_TRUE(veld.send_keys({"Escape"}));
  ASSERT_TRUE(veld.wait_for("INVENTORY DISPLAY OF INDIVIDUAL CARDS")) << veld.capture();

  testing::LeaveFromCopies(veld, 3);
}

}  // namespace
}  // namespace dk::veld
