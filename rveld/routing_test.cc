#include "rveld/routing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/screen/keys.h"
#include "runtime/testing/status_check.h"
#include "rveld/code_text.h"
#include "rveld/printer_store.h"
#include "rveld/testing/rveld_fixture.h"

using dk::testing::IsOk;

namespace dk::rveld {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// A report with a setup token (code 1) and a pica token (code 3) around
// plain text.
const std::string kReport = std::string("\x07\x01", 2) + "HELLO" + "\x07\x03" + "WORLD\r\n";

class RoutingTest : public testing::RveldFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::AddLaserInSlotA(*ctx));
    WriteBytes(folder.file("device.prn"), kReport);
  }
  void SetSlot(std::string_view last, std::string_view printer, std::string_view port) {
    ASSERT_TRUE(IsOk(ReadRecord1(ctx->CFG)));
    ctx->CFG->LASTPNTR = last;
    ctx->CFG->PNTRA = printer;
    ctx->CFG->PORTA = port;
    ASSERT_TRUE(IsOk(ctx->CFG.put()));
  }
  // Keys of the copies window: copies, then Enter through letter and pause.
  void TypeCopies(int copies) { term.type({'0' + copies, key::kEnter, key::kEnter, key::kEnter}); }
  void TypeFileName(std::string_view name) {
    term.type_text(name);
    term.type({key::kEnter, key::kEnter, key::kEnter});
  }
  // The name of a file that is there: Y to the question whether to replace it.
  void TypeFileNameToReplace(std::string_view name) {
    term.type_text(name);
    term.type({key::kEnter, 'Y', key::kEnter, key::kEnter});
  }
  bool Seen(std::string_view text) const { return term.seen(text); }
  const std::string kReplaced = "\x1B\x45HELLO\x1B\x50WORLD\r\n";
};

TEST_F(RoutingTest, DiskCopyReplacesTokensAndEscRemovesTheReport) {
  WriteBytes(folder.file("OUT.TXT"), std::string(1000, 'o'));  // replaced, not appended to
  term.type({key::kRight, key::kRight, key::kEnter});          // Disk
  TypeFileNameToReplace("OUT.TXT");
  term.type(key::kEsc);  // back at the routing menu: leave it
  RouteFile(*ctx, "device.prn");
  EXPECT_EQ(ReadBytes(folder.file("OUT.TXT")), kReplaced);
  EXPECT_FALSE(fs::exists(folder.file("device.prn")));
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(ctx->disk_file.text(), "OUT.TXT");  // offered again next time
}

TEST_F(RoutingTest, PrinterGetsEveryCopyAndTheReportIsKept) {
  term.type({key::kRight, key::kEnter});  // Printer
  TypeCopies(3);
  RouteFile(*ctx, "device.prn");
  EXPECT_EQ(printed(), kReplaced + kReplaced + kReplaced);
  EXPECT_TRUE(fs::exists(folder.file("device.prn")));
  EXPECT_EQ(ctx->printer.text(), "LASER");
  EXPECT_EQ(ctx->port.text(), "LPT1");
  EXPECT_EQ(ControlString(*ctx, 1), "\x1B\x45");
  EXPECT_EQ(ControlString(*ctx, 0), "");
  EXPECT_EQ(ControlString(*ctx, 36), "");
}

TEST_F(RoutingTest, EscDuringTheSecondCopyCutsItWithTheTrailer) {
  std::string big(2 * 255, 'b');
  WriteBytes(folder.file("device.prn"), big);
  // Keyboard checks of copy 1: before block 1, before block 2, at the end;
  // copy 2 is cancelled before its second block.
  term.esc_after_checks = 5;
  term.type({key::kRight, key::kEnter});
  TypeCopies(3);
  RouteFile(*ctx, "device.prn");
  std::string trailer = "((Cancelled))\x12\x0C" + std::string(240, ' ');
  EXPECT_EQ(printed(), big + big.substr(0, 255) + trailer);
}

TEST_F(RoutingTest, EmptyReportIsNotPrintedAndEmptiesTheDiskFile) {
  WriteBytes(folder.file("device.prn"), "");
  WriteBytes(folder.file("OLD.TXT"), "old");
  term.type({key::kRight, key::kRight, key::kEnter});
  TypeFileNameToReplace("OLD.TXT");
  term.type({key::kLeft, key::kEnter});  // Printer: a note, no copies window
  term.type(key::kEnter);                // the note's key
  term.type(key::kEsc);                  // back at the routing menu: leave it
  RouteFile(*ctx, "device.prn");
  EXPECT_EQ(ReadBytes(folder.file("OLD.TXT")), "");
  EXPECT_TRUE(Seen("THE REPORT IS EMPTY: NOTHING TO PRINT"));
  EXPECT_FALSE(Seen("How Many Copies?"));
  EXPECT_FALSE(fs::exists(folder.file("LPT1.OUT")));
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(RoutingTest, EmptySlotStopsTheAcceptKeyAtTheLetter) {
  ASSERT_TRUE(IsOk(ReadRecord1(ctx->CFG)));
  ctx->CFG->LASTPNTR = "B";  // slot B has no printer
  ASSERT_TRUE(IsOk(ctx->CFG.put()));
  term.type({key::kAccept, key::kReject});
  EXPECT_EQ(GetCopies(*ctx), 0);
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_EQ(ctx->printer.text(), "");
}

TEST_F(RoutingTest, RefusedDiskNameSaysWhyAndTheFirstKeyReplacesTheName) {
  WriteBytes(folder.file("OLD.TXT"), "old");
  fs::create_symlink(folder.file("OLD.TXT"), folder.file("LINK.TXT"));
  ctx->disk_file = "LONGNAME.TXT";  // the name typed last
  struct Refused {
    std::string_view typed;
    std::string_view why;
  };
  const Refused refused[] = {
      {"DEVICE.PRN", "THE REPORT FILE ITSELF: CHOOSE ANOTHER NAME"},
      {"yrstats.dat", "USED BY THE PROGRAMS: CHOOSE ANOTHER NAME"},
      {"LINK.TXT", "A SYMBOLIC LINK: CHOOSE ANOTHER NAME"},
  };
  for (const Refused& r : refused) {
    term.type_text(r.typed);
    term.type(key::kEnter);
  }
  TypeFileName("A.TXT");  // over LINK.TXT: the whole old name goes
  EXPECT_EQ(GetFileName(*ctx), "A.TXT");
  EXPECT_EQ(term.beeps(), 3);
  for (const Refused& r : refused) EXPECT_TRUE(Seen(r.why)) << r.typed;
  EXPECT_EQ(ctx->action, action::kDone);
  EXPECT_EQ(ReadBytes(folder.file("OLD.TXT")), "old");
}

// A copy over a file that is there asks first; N goes back to the name,
// whose next try replaces it as typed.
TEST_F(RoutingTest, DiskCopyOverAFileAsksBeforeReplacingIt) {
  const std::string kept(48885, 'h');
  WriteBytes(folder.file("HR93.TXT"), kept);
  term.type({key::kRight, key::kRight, key::kEnter});  // Disk
  term.type_text("HR93.TXT");
  term.type({key::kEnter, 'x', 'N'});  // another key beeps; N keeps the file
  TypeFileName("NEW.TXT");
  term.type(key::kEsc);  // leave the routing menu
  RouteFile(*ctx, "device.prn");
  EXPECT_TRUE(Seen("HR93.TXT EXISTS: REPLACE IT? (Y/N)"));
  EXPECT_EQ(term.beeps(), 2);  // the x, and the name field taken again after N
  EXPECT_EQ(ReadBytes(folder.file("HR93.TXT")), kept);
  EXPECT_EQ(ReadBytes(folder.file("NEW.TXT")), kReplaced);
  EXPECT_EQ(term.keys_left(), 0u);

  // Esc answers N as well; Y replaces.
  WriteBytes(folder.file("device.prn"), kReport);
  term.type({key::kRight, key::kRight, key::kEnter});
  term.type_text("HR93.TXT");
  term.type({key::kEnter, key::kEsc});
  TypeFileNameToReplace("HR93.TXT");
  term.type(key::kEsc);
  RouteFile(*ctx, "device.prn");
  EXPECT_EQ(ReadBytes(folder.file("HR93.TXT")), kReplaced);
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(RoutingTest, PrinterNotReadyCancelsBackToTheMenu) {
  // LPT2 writes into a folder that does not exist.
  ctx->port_settings.ports["LPT2"] = PortDevice{.path = folder.file("no/such/dir/LPT2")};
  SetSlot("A", "LASER", "LPT2");
  term.type({key::kRight, key::kEnter});
  TypeCopies(1);
  term.type({key::kRight, key::kEnter});  // Cancel
  term.type(key::kEsc);                   // leave the routing menu
  RouteFile(*ctx, "device.prn");
  EXPECT_TRUE(Seen("(LPT2)"));
  EXPECT_TRUE(Seen("Cancel the report and quit"));
  EXPECT_FALSE(fs::exists(folder.file("device.prn")));
}

TEST_F(RoutingTest, PrinterWithoutRecordPrintsWithoutControlStrings) {
  SetSlot("A", "GHOST", "LPT1");
  term.type({key::kRight, key::kEnter});
  TypeCopies(1);
  term.type(key::kEnter);  // continue at the stop message
  RouteFile(*ctx, "device.prn");
  EXPECT_TRUE(Seen("RECORD NOT FOUND")) << term.shots.back();
  EXPECT_EQ(printed(), "HELLOWORLD\r\n");
}

TEST_F(RoutingTest, SpoolCommandReceivesTheOutputWithoutAShell) {
  // The port runs a program with its arguments; a port name with shell
  // characters selects nothing.
  ctx->port_settings.ports["LPT1"] =
      PortDevice{.command = {"/bin/dd", "of=" + folder.file("spooled"), "status=none"}};
  term.type({key::kRight, key::kEnter});
  TypeCopies(1);
  RouteFile(*ctx, "device.prn");
  EXPECT_EQ(ReadBytes(folder.file("spooled")), kReplaced);
}

}  // namespace
}  // namespace dk::rveld

namespace dk::rveld {
namespace {

TEST_F(RoutingTest, ScreenShowsTheReportWithoutTokensAndComesBack) {
  term.type({key::kEnter, key::kEsc});  // Screen, leave the viewer
  term.type({key::kEsc});               // leave the routing menu
  RouteFile(*ctx, "device.prn");
  EXPECT_TRUE(Seen("HELLOWORLD"));
  EXPECT_TRUE(Seen(" End of File "));
  EXPECT_FALSE(fs::exists(folder.file("device.prn")));
}

}  // namespace
}  // namespace dk::rveld

namespace dk::rveld {
namespace {

TEST_F(RoutingTest, F4EditsTheSlotsAndTheChosenSlotIsRemembered) {
  term.type(key::F(4));
  // The slot form: slot A as it is, slot B gets STANDARD on LPT1.
  term.type({key::kEnter, key::kEnter});
  term.type_text("STANDARD");
  term.type(key::kEnter);
  term.type_text("LPT1");
  term.type(key::kAccept);
  // Back in the copies window: 2 copies on slot B.
  term.type({'2', key::kEnter, key::kRight, key::kEnter, key::kEnter});
  EXPECT_EQ(GetCopies(*ctx), 2);
  EXPECT_EQ(ctx->printer.text(), "STANDARD");
  EXPECT_EQ(ctx->port.text(), "LPT1");
  ASSERT_TRUE(IsOk(ReadRecord1(ctx->CFG)));
  EXPECT_EQ(ctx->CFG->LASTPNTR.text(), "B");
  EXPECT_EQ(ctx->CFG->PNTRB.text(), "STANDARD");
  EXPECT_TRUE(Seen("Setup Printer/Port"));
}

}  // namespace
}  // namespace dk::rveld
