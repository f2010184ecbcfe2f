/*
 * Runs LOGOSHOW on a TimedTerminal, whose simulated clock lets the ten second waits be measured
 * exactly. Most tests use a RecordingKit, which logs the calls and the times at which each picture
 * was begun and finished; Waits turns those times into the length of each wait. Keys are queued
 * beforehand, set for a given time or typed while a picture is being drawn, to tell apart those
 * that must be thrown away from those that end a wait. The last test runs the real
 * TerminalGraphicsKit on picture files.
 */
#include "logoshow/logo_show.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "logoshow/pcx_encoder.h"
#include "logoshow/timed_terminal.h"
#include "runtime/screen/keys.h"
#include "runtime/testing/scratch_dir.h"

namespace dk::logo {
namespace {

using Calls = std::vector<std::string>;

// A kit that logs every call with the clock readings of each PICREAD, and
// can take time drawing and have keys typed meanwhile.
class RecordingKit : public GraphicsKit {
 public:
  RecordingKit(TimedTerminal& t, int setting) : t_(t), setting_(setting) {}

  // The comma operator logs the call first and then returns setting_.
  int GETVIDEO(int a) override { return Log("GETVIDEO(" + std::to_string(a) + ")"), setting_; }
  void SETVIDEO(int s) override { Log("SETVIDEO(" + std::to_string(s) + ")"); }
  void SETVER(int v) override { Log("SETVER(" + std::to_string(v) + ")"); }
  void SETHIRES(int h) override { Log("SETHIRES(" + std::to_string(h) + ")"); }
  void SETPAL(int a, int b, int c) override {
    Log("SETPAL(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + ")");
  }
  void CLRSCREEN() override { Log("CLRSCREEN"); }
  void PICREAD(const std::string& name, int a, int b, int c) override {
    Log("PICREAD(" + name + "," + std::to_string(a) + "," + std::to_string(b) + "," +
        std::to_string(c) + ")");
    // The order matters: the start is noted, keys arrive while drawing is under way, the clock
    // moves on by drawing_ms, and only then is the end noted.
    picread_at.push_back(t_.monotonic_ms());
    if (while_drawing) while_drawing(t_);
    t_.advance_ms(drawing_ms);
    drawn_at.push_back(t_.monotonic_ms());
  }
  void SETTEXT() override {
    Log("SETTEXT");
    settext_at = t_.monotonic_ms();
  }

  Calls calls;
  std::vector<int64_t> picread_at;  // when each PICREAD began
  std::vector<int64_t> drawn_at;    // and when it had drawn its picture
  // Stays -1 until SETTEXT is called.
  int64_t settext_at = -1;
  int64_t drawing_ms = 0;  // how long drawing a picture takes
  std::function<void(TimedTerminal&)> while_drawing;

 private:
  void Log(std::string call) { calls.push_back(std::move(call)); }
  // Not owned: the terminal must outlive the kit.
  TimedTerminal& t_;
  int setting_;
};

// A full 80 column row with `text` starting at the 1-based column `col`. The text must fit in the
// rest of the row, or the result grows longer than 80.
std::string Padded(std::string_view text, int col) {
  std::string row(80, ' ');
  row.replace(size_t(col - 1), text.size(), text);
  return row;
}

TEST(LogoShow, UnusableSettingShowsTheMessageAndCallsNothingElse) {
  // 2 and 8 are the nearest values outside 3 to 7.
  for (int setting : {2, 8, 0, -1}) {
    SCOPED_TRACE(setting);
    TimedTerminal t;
    t.type_text("ab");  // typed before the start: thrown away, not the exit key
    // The message waits without a time limit, so the run can only end with this key.
    t.key_at(5000, 'x');
    RecordingKit kit(t, setting);
    Screens screens(t);
    LogoShowContext ctx(screens, kit);
    LOGOSHOW(ctx);
    EXPECT_EQ(kit.calls, Calls{"GETVIDEO(0)"});
    // Centring rounds the left margin down: 39 characters leave 41 blanks, 20 of them on the left,
    // so the text starts at column 21. The 27 characters of the other line leave 53, so it starts
    // at column 27.
    EXPECT_EQ(t.row_text(15), Padded("SETDGE.COM has not been run .. aborting", 21));
    EXPECT_EQ(t.row_text(24), Padded("Press Any Key To Exit......", 27));
    EXPECT_EQ(t.attr_at(15, 21), MakeAttr(7, 0));
    EXPECT_EQ(t.attr_at(24, 27), MakeAttr(7, 0));
    EXPECT_EQ(t.monotonic_ms(), 5000) << "waited for the key";
    EXPECT_EQ(t.keys_left(), 0u);
  }
}

TEST(LogoShow, UsableSettingRunsTheKitInOrder) {
  for (int setting : {3, 5, 7}) {
    SCOPED_TRACE(setting);
    TimedTerminal t;
    RecordingKit kit(t, setting);
    Screens screens(t);
    LogoShowContext ctx(screens, kit);
    LOGOSHOW(ctx);
    const std::string d = std::to_string(setting);
    const Calls want = {"GETVIDEO(0)",
                        "SETVIDEO(" + d + ")",
                        "SETVER(2)",
                        "SETHIRES(0)",
                        "SETPAL(0,1,7)",
                        "CLRSCREEN",
                        "PICREAD(PV" + d + ".PCX,0,0,0)",
                        "PICREAD(HB" + d + ".PCX,0,0,0)",
                        "PICREAD(MT" + d + ".PCX,0,0,0)",
                        "SETTEXT"};
    EXPECT_EQ(kit.calls, want);
    // An untouched screen dumps as 25 empty rows with 24 line ends between them.
    EXPECT_EQ(t.dump(), std::string(24, '\n')) << "nothing written on the text screen";
  }
}

// The waits from each picture drawn to the next picture or to SETTEXT.
std::vector<int64_t> Waits(const RecordingKit& kit) {
  std::vector<int64_t> w;
  // With 700 ms of drawing, the first picture begins at 0 and is drawn at 700; the second begins
  // at 10700, which makes a wait of 10000.
  for (size_t i = 1; i < kit.picread_at.size(); ++i)
    w.push_back(kit.picread_at[i] - kit.drawn_at[i - 1]);
  if (!kit.drawn_at.empty()) w.push_back(kit.settext_at - kit.drawn_at.back());
  return w;
}

TEST(LogoShow, KeysTypedBeforeTheStartOrWhileDrawingDoNotShortenAWait) {
  struct Case {
    const char* what;
    bool type_ahead;
    bool keys_while_drawing;
  };
  const Case cases[] = {
      {"no keys", false, false}, {"type-ahead", true, false}, {"keys while drawing", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TimedTerminal t;
    // These keys are already waiting when LOGOSHOW starts, and its first CLRKEYS removes them.
    if (c.type_ahead) t.type_text("yes\n");
    RecordingKit kit(t, 5);
    kit.drawing_ms = 700;  // the ten seconds start once the picture is there
    // Keys typed inside PICREAD come after ShowLogo's own CLRKEYS, so only the one at the start of
    // WAITXSEC can remove them. Without it the wait would end at once.
    if (c.keys_while_drawing)
      kit.while_drawing = [](TimedTerminal& term) { term.type({'q', key::kEsc}); };
    Screens screens(t);
    LogoShowContext ctx(screens, kit);
    LOGOSHOW(ctx);
    EXPECT_EQ(Waits(kit), (std::vector<int64_t>{kLogoWaitMs, kLogoWaitMs, kLogoWaitMs}));
    EXPECT_EQ(t.keys_left(), 0u);
  }
}

TEST(LogoShow, AKeyDuringAWaitMovesOnAtOnceAndIsThrownAway) {
  TimedTerminal t;
  // Drawing takes no time here. The first wait runs from 0 to 3000 and the second, with no key, to
  // 13000, so the key at 13001 falls in the third.
  t.key_at(3000, 'n');              // during the first wait
  t.key_at(3000 + 10000 + 1, 'n');  // one millisecond into the third wait
  RecordingKit kit(t, 4);
  Screens screens(t);
  LogoShowContext ctx(screens, kit);
  LOGOSHOW(ctx);
  EXPECT_EQ(Waits(kit), (std::vector<int64_t>{3000, kLogoWaitMs, 1}));
  EXPECT_EQ(kit.calls.back(), "SETTEXT");
  EXPECT_EQ(t.keys_left(), 0u);
}

TEST(LogoShow, FileNamesDropTrailingBlanksOfTheSettingText) {
  EXPECT_EQ(LogoFileName(kLogos[0], "5"), "PV5.PCX");
  EXPECT_EQ(LogoFileName(kLogos[1], "3  "), "HB3.PCX");
  EXPECT_EQ(LogoFileName(kLogos[2], "7"), "MT7.PCX");
}

// The real kit on a virtual terminal, with pictures in a folder of their own.
class LogoShowOnTerminalKit : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const LogoMember& logo : kLogos) {
      // One plain colour, so both halves of each picture cell get the same colour sequence,
      // whatever the scaling.
      Picture pic(16, 10, {200, 30, 30, 255});
      const std::vector<uint8_t> bytes = EncodePcx(pic, PcxKind::k24Bit);
      std::ofstream(dir_ / LogoFileName(logo, "5"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
  }
  dk::testing::ScratchDir scratch_;
  const std::filesystem::path dir_{scratch_.path()};
};

TEST_F(LogoShowOnTerminalKit, DrawsThreePicturesAndLeavesTheTextScreenAsItWas) {
  TimedTerminal t;
  // Text, colours and a cursor position that the run must leave unchanged.
  t.put(3, 5, U'Z', MakeAttr(14, 1));
  t.set_cursor(7, 9);
  const std::string before = t.dump();
  // The first folder does not exist, so the pictures are found only if the search goes on to the
  // second.
  TerminalGraphicsKit kit(
      t, KitConfig{.stored_setting = 5, .picture_dirs = {"/nonexistent", dir_.string()}});
  Screens screens(t);
  LogoShowContext ctx(screens, kit);
  const int refreshes = t.refreshes();
  LOGOSHOW(ctx);
  EXPECT_EQ(kit.mode(), 0);
  EXPECT_EQ(kit.last_error(), "");
  EXPECT_EQ(t.dump(), before);
  EXPECT_EQ(t.attr_at(3, 5), MakeAttr(14, 1));
  EXPECT_EQ(t.cursor_row(), 7);
  EXPECT_GT(t.refreshes(), refreshes) << "the text screen is drawn again";
  // The top left cell followed by the picture's colour: each picture sends this once, at its
  // start, so counting it counts pictures.
  const std::string picture_start = "\x1b[1;1H\x1b[38;2;200;30;30;48;2;200;30;30m";
  size_t pictures = 0;
  for (size_t at = 0; (at = t.raw_output().find(picture_start, at)) != std::string::npos; ++at)
    ++pictures;
  EXPECT_EQ(pictures, 3u);
  // No key is pressed and drawing does not move the simulated clock, so the run lasts exactly
  // three full waits, 30000 ms.
  EXPECT_EQ(t.monotonic_ms(), 3 * kLogoWaitMs);
}

}  // namespace
}  // namespace dk::logo
