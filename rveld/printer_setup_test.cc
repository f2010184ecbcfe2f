#include "rveld/printer_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "families/form_run.h"
#include "runtime/screen/keys.h"
#include "runtime/testing/status_check.h"
#include "runtime/testing/test_server.h"
#include "rveld/printer_features.h"
#include "rveld/printer_store.h"
#include "rveld/test_page.h"
#include "rveld/testing/rveld_fixture.h"

using dk::testing::IsOk;

namespace dk::rveld {
namespace {

namespace fs = std::filesystem;
using testing::RveldFixture;

class PrinterSetupTest : public RveldFixture {
 protected:
  bool ReadPrinter(std::string_view id) {
    ctx->PRN->ID = id;
    return ctx->PRN.get(PRN::PNTR_KEY).ok();
  }
};

TEST_F(PrinterSetupTest, MissingPrinterFilesAreCreatedWithTheirFirstRecords) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));
  ASSERT_TRUE(IsOk(ReadRecord1(ctx->TOK)));
  for (int n = 1; n <= 35; ++n)
    EXPECT_EQ(ctx->TOK->TOKEN[n - 1].raw(), std::string({'\x07', static_cast<char>(n)})) << n;
  ASSERT_TRUE(IsOk(ReadRecord1(ctx->CFG)));
  EXPECT_EQ(ctx->CFG->LASTPNTR.text(), "A");
  EXPECT_EQ(ctx->CFG->PNTRA.text(), "STANDARD");
  EXPECT_EQ(ctx->CFG->PORTA.text(), "LPT1");
  EXPECT_TRUE(ReadPrinter("STANDARD"));
  ctx->POR->NAME = "LPT1";
  EXPECT_TRUE(IsOk(ctx->POR.get(POR::PORT_KEY)));
}

TEST_F(PrinterSetupTest, ExistingPrinterFilesAreLeftAlone) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));
  ASSERT_TRUE(IsOk(ReadRecord1(ctx->CFG)));
  ctx->CFG->PNTRA = "MINE";
  ASSERT_TRUE(IsOk(ctx->CFG.put()));
  ctx->close_all();
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));
  ASSERT_TRUE(IsOk(ReadRecord1(ctx->CFG)));
  EXPECT_EQ(ctx->CFG->PNTRA.text(), "MINE");
  EXPECT_EQ(ctx->CFG.records(), 1);
}

TEST_F(PrinterSetupTest, PrinterFormStoresNormalizedCodeTexts) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));
  ctx->action = action::kAdd;
  term.type_text("LASER");
  term.type(key::kEnter);
  term.type_text("  27   69 ");  // setup string
  term.type(key::kEnter);
  term.type_text("27 80");                 // finish-up string
  term.type({key::kEnter, key::kAccept});  // page 1 written, page 2 opens
  term.type_text("27 120 0");              // utility (draft)
  term.type({key::kEnter, key::kAccept});
  ASSERT_TRUE(ctx->call("UPD_PRN"));
  EXPECT_EQ(ctx->action, action::kDone);
  ASSERT_TRUE(ReadPrinter("LASER"));
  EXPECT_EQ(ctx->PRN->SETUP.text(), "027 069");
  EXPECT_EQ(static_cast<int>(ctx->PRN->HEX_GRP.SETUPL), 2);
  EXPECT_EQ(FeatureBytes(ctx->PRN.rec(), 1), "\x1B\x45");
  EXPECT_EQ(ctx->PRN->FINISHUP.text(), "027 080");
  EXPECT_EQ(ctx->PRN->UTL.text(), "027 120 000");
  EXPECT_EQ(FeatureBytes(ctx->PRN.rec(), 19), std::string("\x1B\x78\x00", 3));
  EXPECT_EQ(term.beeps(), 0);
}

TEST_F(PrinterSetupTest, BadCodeTextBeepsAndIsEditedAgain) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));
  ctx->action = action::kAdd;
  term.type_text("LASER");
  term.type(key::kEnter);
  term.type_text("27,69");
  term.type(key::kEnter);   // refused
  term.type(key::kReject);  // leave without writing
  ASSERT_TRUE(ctx->call("UPD_PRN"));
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_FALSE(ReadPrinter("LASER"));
}

TEST_F(PrinterSetupTest, CodeTextFillingItsFieldIsRefusedWithAMessageNotCut) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));
  ctx->action = action::kAdd;
  term.type_text("LASER");
  term.type(key::kEnter);
  // 84 characters into the setup string's 80: "123 45" cannot be taken whole.
  std::string typed;
  for (int k = 0; k < 26; ++k) typed += "27 ";
  term.type_text(typed + "123 45");
  term.type(key::kEnter);   // refused
  term.type(key::kReject);  // leave without writing
  ASSERT_TRUE(ctx->call("UPD_PRN"));
  EXPECT_TRUE(term.seen("FIELD FULL: A CODE MAY BE CUT"));
  EXPECT_EQ(term.beeps(), 5);  // the four keys past the end, and the refusal
  EXPECT_FALSE(ReadPrinter("LASER"));
}

// The fields show 40 (setup, finish-up) or 20 characters of code texts the
// record holds 80 or 40 of: they scroll, so a text of full length is typed
// and stored whole.
TEST_F(PrinterSetupTest, ControlStringsOfTheRecordsFullLengthAreTypedAndStored) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));
  ctx->action = action::kAdd;
  std::string setup, setup_bytes;
  for (int k = 1; k <= 20; ++k) {
    setup += std::to_string(k) + " ";
    setup_bytes += static_cast<char>(k);
  }
  term.type_text("LASER");
  term.type(key::kEnter);
  term.type_text(setup);  // 20 codes: 79 characters once normalized
  term.type({key::kEnter, key::kEnter, key::kAccept});
  term.type_text("27 120 0 1 2 3 4 5 9");  // utility: 9 codes, 35 characters normalized
  term.type({key::kEnter, key::kAccept});
  ASSERT_TRUE(ctx->call("UPD_PRN"));
  ASSERT_TRUE(ReadPrinter("LASER"));
  EXPECT_EQ(ctx->PRN->SETUP.text(),
            "001 002 003 004 005 006 007 008 009 010 011 012 013 014 015 016 017 018 019 020");
  EXPECT_EQ(FeatureBytes(ctx->PRN.rec(), 1), setup_bytes);
  EXPECT_EQ(ctx->PRN->UTL.text(), "027 120 000 001 002 003 004 005 009");
  EXPECT_EQ(FeatureBytes(ctx->PRN.rec(), 19), std::string("\x1B\x78\x00\x01\x02\x03\x04\x05\x09", 9));
  EXPECT_EQ(term.beeps(), 0);
}

TEST_F(PrinterSetupTest, DuplicatePortIsRefused) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));  // LPT1 is on file
  ctx->action = action::kAdd;
  term.type_text("lpt1");
  term.type({key::kEnter, key::kReject});
  ASSERT_TRUE(ctx->call("UPDPORT"));
  EXPECT_EQ(ctx->message.raw(), families::CentredMessage("CREATES DUPLICATE ENTRY"));
  EXPECT_EQ(ctx->POR.records(), 1);
  ctx->action = action::kAdd;
  term.type_text("lpt2");
  term.type({key::kEnter, key::kEnter});
  ASSERT_TRUE(ctx->call("UPDPORT"));
  EXPECT_EQ(ctx->action, action::kDone);
  ctx->POR->NAME = "LPT2";
  EXPECT_TRUE(IsOk(ctx->POR.get(POR::PORT_KEY)));
}

// The name test reads the key itself: the printer or port last in key order
// is found as well as any other.
TEST_F(PrinterSetupTest, ANameAlreadyOnFileIsRefusedAtItsFieldEvenWhenItIsTheLast) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));  // STANDARD and LPT1
  ctx->PRN.clear();
  ctx->PRN->ID = "ZEBRA";
  ASSERT_TRUE(IsOk(ctx->PRN.add()));
  struct Case {
    const char* form;
    const char* typed;
    RecordFile* file;
  };
  for (const Case& c : {Case{"UPD_PRN", "ZEBRA", &ctx->PRN}, Case{"UPD_PRN", "STANDARD", &ctx->PRN},
                        Case{"UPDPORT", "LPT1", &ctx->POR}}) {
    SCOPED_TRACE(c.typed);
    const int64_t before = c.file->records();
    const int beeps = term.beeps();
    ctx->action = action::kAdd;
    term.type_text(c.typed);
    term.type({key::kEnter, key::kReject});  // the name, then leave from where the cursor is
    ASSERT_TRUE(ctx->call(c.form));
    EXPECT_EQ(ctx->message.raw(), families::CentredMessage("CREATES DUPLICATE ENTRY"));
    EXPECT_EQ(term.beeps() - beeps, 1);
    EXPECT_EQ(ctx->action, action::kAdd);
    EXPECT_EQ(c.file->records(), before);
    // The message stands on the screen while the name is edited again.
    EXPECT_NE(term.shots.back().find("CREATES DUPLICATE ENTRY"), std::string::npos);
  }
}

TEST_F(PrinterSetupTest, SetupPicksAFreshTemporaryReportFile) {
  std::vector<int> numbers = {1234, 1234, 5678};
  size_t next = 0;
  ctx->random_number = [&] { return numbers[next++]; };
  testing::WriteBytes(folder.file("VU31234.TMP"), "someone else's");
  term.type(key::kReject);  // leave the setup menu at once
  PrSetup(*ctx);
  EXPECT_EQ(ctx->report_file.text(), "VU35678.TMP");
  EXPECT_TRUE(fs::exists(folder.file("VU31234.TMP")));
  EXPECT_FALSE(fs::exists(folder.file("VU35678.TMP")));
}

TEST_F(PrinterSetupTest, SlotFormClearsThePortOfASlotWithoutPrinter) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));
  ASSERT_TRUE(IsOk(ReadRecord1(ctx->CFG)));
  ctx->CFG->PNTRB = "STANDARD";
  ctx->CFG->PORTB = "LPT1";
  ASSERT_TRUE(IsOk(ctx->CFG.put()));
  ctx->action = action::kChange;
  // Slot A as it is; slot B's printer blanked: its port is cleared and the
  // cursor goes on to slot C's printer.
  term.type({key::kEnter, key::kEnter});
  for (int i = 0; i < 20; ++i) term.type(key::kDel);
  term.type({key::kEnter, key::kAccept});
  UpdCnfg(*ctx);
  EXPECT_EQ(ctx->action, action::kDone);
  ASSERT_TRUE(IsOk(ReadRecord1(ctx->CFG)));
  EXPECT_EQ(ctx->CFG->PNTRB.text(), "");
  EXPECT_EQ(ctx->CFG->PORTB.text(), "");
  EXPECT_EQ(ctx->CFG->PNTRA.text(), "STANDARD");
}

TEST(TestPage, ShowsEveryFeatureWithItsExample) {
  Vu3pntrRecord prn{};
  prn.ID = "LASER";
  prn.ELITE = "027 077";
  prn.USR1_LBL = "Wide";
  Vu3toknRecord tokens{};
  for (int n = 1; n <= 35; ++n) tokens.TOKEN[n - 1] = std::string({'\x07', static_cast<char>(n)});
  std::string page = TestPage(prn, tokens, "12/23/26");
  // The first line starts with the setup token; the page ends with the
  // finish-up token and a form feed.
  EXPECT_EQ(page.substr(0, 2), "\x07\x01");
  EXPECT_EQ(page.substr(page.size() - 3), std::string("\x07\x02\f"));
  EXPECT_NE(page.find("Date: 12/23/26"), std::string::npos);
  EXPECT_NE(page.find("PRINTER TEST for: LASER"), std::string::npos);
  // Elite: its code text at column 22, its example ends with the pica token.
  size_t elite = page.find("\r\n  Elite");
  ASSERT_NE(elite, std::string::npos);
  std::string line = page.substr(elite + 2, page.find("\r\n", elite + 2) - elite - 2);
  EXPECT_EQ(line.substr(21, 7), "027 077");
  EXPECT_EQ(line.substr(61, 7), "Normal/");
  EXPECT_EQ(line.substr(68, 2), "\x07\x04");
  EXPECT_EQ(line.substr(70, 12), "Example Text");
  EXPECT_EQ(line.substr(82), "\x07\x03");
  // Pica has no ending token; the draft quality ends with the finish-up one.
  size_t pica = page.find("\r\n  Pica");
  std::string pica_line = page.substr(pica + 2, page.find("\r\n", pica + 2) - pica - 2);
  EXPECT_EQ(pica_line.size(), 82u);
  size_t utl = page.find("Utility (Draft)");
  EXPECT_EQ(page.substr(page.find("\r\n", utl) - 2, 2), "\x07\x02");
  // User pair 1: digit, label, "begin".
  EXPECT_NE(page.find("1 Wide       begin"), std::string::npos);
}

}  // namespace
}  // namespace dk::rveld

namespace dk::rveld {
namespace {

TEST_F(PrinterSetupTest, NewPrinterAndItsTestPageThroughTheSetupMenu) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));
  // "Setup Printers": the list, Ins, the two pages of the new printer.
  term.type({key::kDown, key::kEnter, key::kIns});
  term.type_text("LASER");
  term.type(key::kEnter);
  term.type_text("27 69");
  term.type({key::kEnter, key::kAccept, key::kAccept, key::kEsc});
  // "Test a Printer Setup" for LASER, copied to disk.
  term.type({key::kDown, key::kDown, key::kEnter});
  term.type_text("LASER");
  term.type({key::kEnter, key::kEnter});
  term.type({key::kRight, key::kRight, key::kEnter});
  term.type_text("TEST.TXT");
  term.type({key::kEnter, key::kEnter, key::kEnter, key::kEsc, key::kReject});
  PrSetup(*ctx);
  ASSERT_TRUE(ReadPrinter("LASER"));
  EXPECT_EQ(ctx->PRN->SETUP.text(), "027 069");
  std::string page = testing::ReadBytes(folder.file("TEST.TXT"));
  EXPECT_NE(page.find("PRINTER TEST for: LASER"), std::string::npos) << page;
  EXPECT_NE(page.find("Setup              027 069"), std::string::npos) << page;
  // Printed with the slot's printer STANDARD, which has no control strings:
  // every token is gone.
  EXPECT_EQ(page.find('\x07'), std::string::npos);
  // The temporary report file is removed when the setup ends.
  EXPECT_FALSE(fs::exists(ctx->path(ctx->report_file.text())));
}

TEST_F(PrinterSetupTest, UnknownSlotPrinterIsPickedFromTheList) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));
  ASSERT_TRUE(IsOk(ReadRecord1(ctx->CFG)));
  ctx->action = action::kChange;
  for (int i = 0; i < 20; ++i) term.type(key::kDel);
  term.type_text("NOBODY");
  term.type({key::kEnter, key::kEnter, key::kAccept});  // pick STANDARD, then accept
  UpdCnfg(*ctx);
  ASSERT_TRUE(IsOk(ReadRecord1(ctx->CFG)));
  EXPECT_EQ(ctx->CFG->PNTRA.text(), "STANDARD");
  EXPECT_EQ(ctx->action, action::kDone);
}

}  // namespace
}  // namespace dk::rveld

namespace dk::rveld {
namespace {

// Another station renames the port the form changes, before the form's
// last Enter: the form does not overwrite it and shows it.
void ChangeByAnotherStationIsNotOverwritten(testing::RveldFixture& t) {
  auto& ctx = t.ctx;
  auto& term = t.term;
  auto& folder = t.folder;
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));
  ctx->POR->NAME = "LPT1";
  ASSERT_TRUE(IsOk(ctx->POR.get(POR::PORT_KEY)));
  ctx->action = action::kChange;
  for (int i = 0; i < 4; ++i) term.type(key::kDel);
  term.type_text("LPT9");
  term.type({key::kEnter, key::kEnter, key::kReject});
  // Before the pause field's Enter is read, another station renames the
  // port.
  term.before_read = [&](int read) {
    if (read != 10) return false;
    testing::ScriptTerminal other_term;
    RveldContext other(folder.path(), other_term);
    other.POR->NAME = "LPT1";
    EXPECT_TRUE(IsOk(other.POR.get(POR::PORT_KEY)));
    other.POR->NAME = "LPT7";
    EXPECT_TRUE(IsOk(other.POR.put()));
    return true;
  };
  ASSERT_TRUE(ctx->call("UPDPORT"));
  EXPECT_EQ(ctx->message.raw(), families::CentredMessage("CHANGED BY ANOTHER STATION"));
  EXPECT_EQ(ctx->POR->NAME.text(), "LPT7");  // the form shows the stored record
  ctx->close_all();
  ctx->POR->NAME = "LPT9";
  EXPECT_FALSE(ctx->POR.get(POR::PORT_KEY).ok());
  ctx->POR->NAME = "LPT7";
  EXPECT_TRUE(IsOk(ctx->POR.get(POR::PORT_KEY)));
}

TEST_F(PrinterSetupTest, ChangeByAnotherStationIsNotOverwritten) {
  ChangeByAnotherStationIsNotOverwritten(*this);
}

// The same with the collection on a database server: two stations on one
// database.
class PrinterSetupOnServer : protected dk::testing::OnTestServer, public PrinterSetupTest {
 protected:
  void SetUp() override { DK_REQUIRE_SERVER(); }
};

TEST_F(PrinterSetupOnServer, ChangeByAnotherStationIsNotOverwritten) {
  ASSERT_FALSE(ctx->dir.database().empty());
  ChangeByAnotherStationIsNotOverwritten(*this);
}

}  // namespace
}  // namespace dk::rveld

namespace dk::rveld {
namespace {

TEST(TestPage, FitsOnePage) {
  Vu3pntrRecord prn{};
  Vu3toknRecord tokens{};
  std::string page = TestPage(prn, tokens, "01/01/27");
  size_t lines = 0;
  for (size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2))
    ++lines;
  EXPECT_EQ(lines, 3u + 52u);
}

}  // namespace
}  // namespace dk::rveld

namespace dk::rveld {
namespace {

TEST_F(PrinterSetupTest, PortListAddsAndDeletesThroughItsForm) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));  // LPT1
  term.type(key::kIns);
  term.type_text("lpt2");
  term.type({key::kEnter, key::kEnter});                       // added; the bar stands on LPT2
  term.type({key::kHome, key::kDel, key::kEnter, key::kEsc});  // delete LPT1
  ASSERT_TRUE(ctx->call("SHOPORT"));
  std::vector<std::string> names;
  ASSERT_TRUE(IsOk(ctx->POR.set(POR::PORT_KEY)));
  while (ctx->POR.next().ok()) names.emplace_back(ctx->POR->NAME.text());
  EXPECT_EQ(names, (std::vector<std::string>{"LPT2"}));
  bool asked = false;
  for (const std::string& shot : term.shots)
    asked = asked || shot.find("Press Enter to Delete") != std::string::npos;
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace dk::rveld

namespace dk::rveld {
namespace {

TEST_F(PrinterSetupTest, PrinterLookupLocatesByTypedName) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));  // STANDARD
  for (std::string_view id : {"EPSON", "LASER", "OKI"}) {
    ctx->PRN.clear();
    ctx->PRN->ID = id;
    ASSERT_TRUE(IsOk(ctx->PRN.add()));
  }
  struct Case {
    std::string_view typed;
    std::string_view picked;
  };
  for (const Case& c : {Case{"l", "LASER"}, Case{"O", "OKI"}, Case{"P", "STANDARD"},
                        Case{"Z", "STANDARD"}, Case{"", "EPSON"}}) {
    term.clear_keys();
    term.type_text(c.typed);
    term.type(key::kEnter);
    ctx->PRN.clear();
    ctx->action = action::kLookUp;
    ASSERT_TRUE(ctx->call("VUPNTR"));
    ASSERT_EQ(ctx->action, action::kDone) << c.typed << ": Enter picks";
    EXPECT_EQ(ctx->PRN->ID.text(), c.picked) << c.typed;
  }
}

}  // namespace
}  // namespace dk::rveld

namespace dk::rveld {
namespace {

// The shot of the screen as the first key was read that shows `text`; ""
// when none does.
std::string ShotWith(const testing::ScriptTerminal& term, std::string_view text) {
  for (const std::string& shot : term.shots)
    if (shot.find(text) != std::string::npos) return shot;
  return "";
}

// Where `text` stands in the row of `shot` that holds it, counted from the
// start of the printer form's "Printer:  n  of  2" on the same row; -1 when
// no row holds both.
int ColumnInForm(const std::string& shot, std::string_view text) {
  size_t at = shot.find(text);
  if (at == std::string::npos) return -1;
  size_t row_start = shot.rfind('\n', at);
  row_start = row_start == std::string::npos ? 0 : row_start + 1;
  size_t page = shot.find("Printer:  ", row_start);
  if (page == std::string::npos || page > at) return -1;
  return static_cast<int>(at - page);
}

class PrinterFormScreenTest : public testing::RveldFixture {};

TEST_F(PrinterFormScreenTest, MessageCentredFailedCheckClearedAndPage2CoversPage1) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(*ctx)));  // STANDARD is on file
  ctx->action = action::kAdd;
  term.type_text("STANDARD");
  term.type(key::kEnter);  // refused: the name exists
  term.type(key::kEnd);
  for (int i = 0; i < 8; ++i) term.type(key::kBackspace);
  term.type_text("LASER");
  term.type(key::kEnter);   // accepted now
  term.type(key::kAccept);  // page 1 stored, page 2 opens
  term.type(key::kAccept);
  ASSERT_TRUE(ctx->call("UPD_PRN"));
  EXPECT_EQ(ctx->action, action::kDone);

  // The message area is 30 wide, 26 columns right of "Printer:".
  auto centred = [](std::string_view text) {
    return 26 + (30 - static_cast<int>(text.size())) / 2;
  };
  const std::string first = term.shots.front();
  EXPECT_EQ(ColumnInForm(first, "Record will be Added"), centred("Record will be Added")) << first;
  std::string refused = ShotWith(term, "CREATES DUPLICATE ENTRY");
  EXPECT_EQ(ColumnInForm(refused, "CREATES DUPLICATE ENTRY"), centred("CREATES DUPLICATE ENTRY"))
      << refused;
  // Once the name is one to keep, the prompt is back in place of the failure.
  std::string fixed = term.shots[term.shots.size() - 2];  // on the accept key of page 1
  EXPECT_EQ(fixed.find("CREATES DUPLICATE ENTRY"), std::string::npos) << fixed;
  EXPECT_NE(fixed.find("Record will be Added"), std::string::npos) << fixed;

  // Page 2 hides all of page 1: one bottom frame on the screen.
  std::string page2 = ShotWith(term, "Printer:  2  of  2");
  ASSERT_NE(page2, "");
  int bottoms = 0;
  for (size_t at = page2.find("└"); at != std::string::npos; at = page2.find("└", at + 1))
    ++bottoms;
  EXPECT_EQ(bottoms, 1) << page2;
}

}  // namespace
}  // namespace dk::rveld
