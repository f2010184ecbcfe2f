// A slab entered end to end: veld runs in tmux at 80x25, F6 on a copy of
// the copies list opens its grading form, the certificate comes in one
// burst as a scanner types it, and the grade is in GRADED.DAT and beside
// the copy in the list.
#include <gtest/gtest.h>


#include "data/collection_files.h"
#include "runtime/testing/built_program.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"
#include "veld/testing/one_copy_e2e.h"

using dk::testing::IsOk;

namespace dk::veld {
namespace {

TEST(GradingEndToEnd, F6OnACopyEntersASlabWithAScannedCertificate) {
  DK_REQUIRE_PROGRAM("veld");
  dk::testing::ScratchDir folder;
  {
    CollectionFiles files(folder.path());
    testing::MakeOneCopy(files);
  }

  TmuxSession veld({.command = {dk::testing::BuiltProgram("veld")}, .working_dir = folder.path()});
  ASSERT_TRUE(veld.started()) << veld.error();
  testing::OpenCardList(veld);
  ASSERT_TRUE(veld.send_keys({"Enter"}));
  ASSERT_TRUE(veld.wait_for("INVENTORY DISPLAY OF INDIVIDUAL CARDS")) << veld.capture();

  ASSERT_TRUE(veld.send_keys({"F6"}));
  ASSERT_TRUE(veld.wait_for("SLAB GRADE ENTRY")) << veld.capture();
  ASSERT_TRUE(veld.wait_for("Record will be Added")) << veld.capture();
  ASSERT_TRUE(veld.send_text("PSA"));
  ASSERT_TRUE(veld.send_keys({"Enter"}));
  ASSERT_TRUE(veld.send_text("9"));
  ASSERT_TRUE(veld.send_keys({"Enter"}));
  // The scanner: the digits and Enter in one write, as fast as the
  // terminal takes them.
  ASSERT_TRUE(veld.send_text("12345678\r"));
  ASSERT_TRUE(veld.send_keys({"C-s"}));
  ASSERT_TRUE(veld.wait_for("INVENTORY DISPLAY OF INDIVIDUAL CARDS")) << veld.capture();
  ASSERT_TRUE(veld.wait_for("PSA 9")) << veld.capture();
  EXPECT_NE(veld.capture_row(8).find("G1"), std::string::npos) << veld.capture();
  EXPECT_NE(veld.capture_row(8).find("PSA 9"), std::string::npos) << veld.capture();

  testing::LeaveFromCopies(veld, 3);

  CollectionFiles files(folder.path());
  files.GRD.clear(0);
  files.GRD->GRADER = "PSA";
  files.GRD->CERT = "12345678";
  ASSERT_TRUE(IsOk(files.GRD.get(GRD::GRD_CERT)));
  EXPECT_EQ(files.GRD->GRADE.scaled(), 90);
  files.INV.clear(0);
  files.INV->INVUNIQUE = files.GRD->INVUNIQUE.get();
  ASSERT_TRUE(IsOk(files.INV.get(INV::INV_KEY2)));
  EXPECT_EQ(files.INV->LABEL.str(), "G1");
}

}  // namespace
}  // namespace dk::veld
