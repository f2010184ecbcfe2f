// formtest: one form with a field of every kind on the curses terminal, for
// trying the field editor by hand and for the end-to-end tests in tmux.
//
//   formtest [RESULT-FILE]
//
// The form works as the entry forms do: the reject key leaves at once, the
// accept key runs the completion pass, Esc at the first field leaves, and
// reaching the closing field (through the menu's "Save") ends the program.
// F2 shows the stop message; F3 goes to the pause field (a confirmation
// field, as delete mode uses), which takes any one key. On leaving, the values taken and how the form
// ended are written to RESULT-FILE (if given), one NAME=value per line.
//
// Exit status: 0 saved, 1 rejected, 2 left by Esc, 3 quit at the stop
// message, 4 the terminal could not be opened.
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "runtime/record/field_types.h"
#include "runtime/screen/curses_terminal.h"
#include "runtime/screen/keys.h"
#include "runtime/screen/screens.h"
#include "runtime/screen/stop_message.h"

namespace dk {
namespace {

// The one object behind the form: the field and display tables name its members through Var, Run
// binds a single instance to them, and WriteResult reads the same instance when the form ends.
struct FormValues {
  String<20> last;
  String<10> nick;
  Decimal<7, 2> price;
  Decimal<4, 2> change;
  Decimal<0, 3> average;
  Long born;
  Short height;
  Long zip;
  Decimal<11, 0> phone;
  String<1> drafted;
  String<1> bats;
  // Blanks, not zero bytes: WriteResult writes all 60 characters, so an untouched story comes out
  // as spaces. The size must stay the story field's 30 columns times 2 rows.
  std::array<char, 60> story = Blank60();
  int list_row = 1;
  int choice = 0;
  std::string message;
  std::string last_key;

  // Static, so that it can serve as the initializer of a member before the object is complete.
  static std::array<char, 60> Blank60() {
    std::array<char, 60> a{};
    a.fill(' ');
    return a;
  }
};

// Makes a table entry out of a member pointer at compile time. It names a member of FormValues but
// no object, which is why the tables can be constexpr and need bind_members before they refer to
// real values.
template <auto M>
constexpr MemberRef Var() {
  return MemberRef::Of<M>();
}

constexpr Choice kYesNo[] = {{.text = "YES"}, {.text = "NO"}};
constexpr Choice kBatsItems[] = {{.text = "RIGHT"}, {.text = "LEFT"}, {.text = "BOTH"}};
// The order matters: Run takes choice 2 to be "Back to Last". Each item carries its own place
// because the menu field in kFields gives none.
constexpr Choice kMenu[] = {{.text = "Save", .row = 21, .col = 20},
                            {.text = "Back to Last", .row = 21, .col = 34}};

constexpr FieldFlags kNumeric = FieldFlag::kNumLock | FieldFlag::kInsert;

// These numbers are places in kFields counted from 1: kOpening is kFields[0] and kConfirm, 17, is
// kFields[16]. A field added to one list must go at the same place in the other, or the switch in
// Run acts on the wrong field.
enum Field : int {
  kOpening = 1,
  kLast,
  kNick,
  kPrice,
  kChange,
  kAverage,
  kBorn,
  kHeight,
  kZip,
  kPhone,
  kDrafted,
  kBats,
  kStory,
  kList,
  kChoice,
  kClosing,
  // Stands behind the closing field on purpose: Run returns at kClosing, so moving forward never
  // gets here and F3 has to select it.
  kConfirm,
};

// In the order of Field. The hidden fields and the pause field have no var, since they take no
// value and serve only as places where Run gets control.
constexpr FieldLayout kFields[] = {
    {.kind = FieldKind::kHidden, .row = 3, .col = 70},
    {.kind = FieldKind::kText,
     .row = 4,
     .col = 20,
     .flags = FieldFlag::kRequired | FieldFlag::kUpper | FieldFlag::kLeftJustify,
     .var = Var<&FormValues::last>()},
    {.kind = FieldKind::kText,
     .row = 5,
     .col = 20,
     .flags = FieldFlag::kInsert,
     .var = Var<&FormValues::nick>()},
    {.kind = FieldKind::kNumber,
     .row = 6,
     .col = 20,
     .mask = "zzz,zz9.99",
     .flags = kNumeric,
     .var = Var<&FormValues::price>()},
    {.kind = FieldKind::kNumber,
     .row = 7,
     .col = 20,
     .mask = "-z,zz9.99",
     .flags = kNumeric,
     .var = Var<&FormValues::change>()},
    {.kind = FieldKind::kNumber,
     .row = 8,
     .col = 20,
     .mask = ".999",
     .flags = kNumeric,
     .var = Var<&FormValues::average>()},
    {.kind = FieldKind::kDate,
     .row = 9,
     .col = 20,
     .flags = kNumeric,
     .var = Var<&FormValues::born>()},
    {.kind = FieldKind::kHeight,
     .row = 10,
     .col = 20,
     .flags = kNumeric,
     .var = Var<&FormValues::height>()},
    {.kind = FieldKind::kZip,
     .row = 11,
     .col = 20,
     .flags = FieldFlag::kNumLock,
     .var = Var<&FormValues::zip>()},
    {.kind = FieldKind::kPhone,
     .row = 12,
     .col = 20,
     .flags = kNumeric,
     .var = Var<&FormValues::phone>()},
    {.kind = FieldKind::kOption,
     .row = 13,
     .col = 20,
     .items = kYesNo,
     .var = Var<&FormValues::drafted>()},
    {.kind = FieldKind::kOption,
     .row = 14,
     .col = 20,
     .items = kBatsItems,
     .var = Var<&FormValues::bats>()},
    {.kind = FieldKind::kMemo,
     .row = 15,
     .col = 20,
     .width = 30,
     .rows = 2,
     .var = Var<&FormValues::story>()},
    {.kind = FieldKind::kListBox,
     .row = 18,
     .col = 20,
     .width = 20,
     .rows = 3,
     .attr = 0x1F,
     .help_id = "FORMLIST",
     .var = Var<&FormValues::list_row>()},
    {.kind = FieldKind::kMenu, .items = kMenu, .var = Var<&FormValues::choice>()},
    {.kind = FieldKind::kHidden, .row = 21, .col = 50},
    {.kind = FieldKind::kPause, .row = 21, .col = 50},
};

// Run calls these by number from 1: show_display(1) is the message, show_display(2) the last key.
// Rows 23 and 24 lie between the dividing line on row 22 and the bottom of the frame on row 25.
constexpr FieldLayout kDisplays[] = {
    {.kind = FieldKind::kText,
     .row = 23,
     .col = 3,
     .width = 40,
     .var = Var<&FormValues::message>()},
    {.kind = FieldKind::kText,
     .row = 24,
     .col = 3,
     .width = 40,
     .var = Var<&FormValues::last_key>()},
};

constexpr BoxLayout kBoxes[] = {
    {.row = 1, .col = 1, .rows = 25, .cols = 80, .style = BoxStyle::kDouble, .attr = 0x1E}};
// Runs the full 80 columns so that both ends fall on the sides of the frame; joins names the
// frame's double style for those two crossings.
constexpr LineLayout kLines[] = {{.row = 22,
                                .col = 1,
                                .length = 80,
                                .style = BoxStyle::kSingle,
                                .joins = BoxStyle::kDouble,
                                .attr = 0x1E}};
// The three list rows are fixed texts. They sit on rows 18 to 20, the rows the list box covers,
// and use its attribute 0x1F so that text and box look alike.
constexpr TextLayout kTexts[] = {
    {.row = 2, .text = "FORM TEST", .attr = 0x1E, .centered = true},
    {.row = 4, .col = 5, .text = "Last"},
    {.row = 5, .col = 5, .text = "Nick"},
    {.row = 6, .col = 5, .text = "Price"},
    {.row = 7, .col = 5, .text = "Change"},
    {.row = 8, .col = 5, .text = "Average"},
    {.row = 9, .col = 5, .text = "Born"},
    {.row = 10, .col = 5, .text = "Height"},
    {.row = 11, .col = 5, .text = "Zip"},
    {.row = 12, .col = 5, .text = "Phone"},
    {.row = 13, .col = 5, .text = "Drafted"},
    {.row = 14, .col = 5, .text = "Bats"},
    {.row = 15, .col = 5, .text = "Story"},
    {.row = 18, .col = 5, .text = "List"},
    {.row = 18, .col = 21, .text = "First row", .attr = 0x1F},
    {.row = 19, .col = 21, .text = "Second row", .attr = 0x1F},
    {.row = 20, .col = 21, .text = "Third row", .attr = 0x1F},
};
constexpr ScreenLayout kForm{.base = 0x17,
                           .help_id = "FORMTEST",
                           .boxes = kBoxes,
                           .lines = kLines,
                           .texts = kTexts,
                           .fields = kFields,
                           .displays = kDisplays};

// Adds no decimal point: a scaled value of 1250 is written as 1250, and whoever reads the result
// file must know the field's decimals.
std::string Scaled(int64_t v) { return std::to_string(v); }

void WriteResult(const char* path, const FormValues& v, std::string_view ended) {
  if (path == nullptr) return;
  // Opening the file empties it, so it holds the result of one run only. The stream closes when
  // the function returns.
  std::ofstream out(path);
  out << "ENDED=" << ended << "\n"
      << "LAST=" << v.last.text() << "\n"
      << "NICK=" << v.nick.text() << "\n"
      << "PRICE=" << Scaled(v.price.scaled()) << "\n"
      << "CHANGE=" << Scaled(v.change.scaled()) << "\n"
      << "AVERAGE=" << Scaled(v.average.scaled()) << "\n"
      << "BORN=" << DateText(v.born.get()) << "\n"
      << "HEIGHT=" << v.height.get() << "\n"
      << "ZIP=" << v.zip.get() << "\n"
      << "PHONE=" << Scaled(v.phone.scaled()) << "\n"
      << "DRAFTED=" << v.drafted.text() << "\n"
      << "BATS=" << v.bats.text() << "\n"
      << "STORY=" << std::string(v.story.data(), v.story.size()) << "\n"
      << "LIST_ROW=" << v.list_row << "\n"
      << "CHOICE=" << v.choice << "\n";
}

// Returns the exit status for the saved, rejected, Esc and quit endings, each after writing the
// result. The keys are handled first, whatever the field; only when none of them was struck does
// the switch look at the field.
int Run(Terminal& terminal, const char* result_path) {
  Screens screens(terminal);
  screens.set_help_file("FORMTEST.HLP");
  FormValues v;
  bool quit = false;
  auto on_quit = [&] { quit = true; };

  screens.open(kForm);
  // The layout knows only members, so v must be bound before show() can draw any values, and must
  // live as long as the loop.
  screens.bind_members(v);
  screens.hide_cursor();
  screens.show();
  for (;;) {
    screens.show_display(1);
    // The alerted keys come back from accept() instead of being handled inside it. The set is
    // built anew on every turn, so nothing left over from the turn before counts.
    screens.clear_alerts();
    screens.alert(key::kReject);
    screens.alert(key::kAccept);
    screens.alert(key::F(2));
    screens.alert(key::F(3));
    int k = screens.accept();
    // Set ahead of all the branches, so the display also tells of keys that end in a continue.
    v.last_key = "Key " + std::to_string(k) + " Field " + std::to_string(screens.field());
    screens.show_display(2);
    if (k == key::kReject) {
      screens.update();
      WriteResult(result_path, v, "REJECTED");
      return 1;
    }
    // Accept does not save by itself. The pass starts from the current field, the loop goes on,
    // and the run counts as saved only when kClosing is reached.
    if (k == key::kAccept) {
      screens.update();
      screens.select_current();
      screens.start_completion();
      continue;
    }
    if (k == key::F(2)) {
      // Quitting takes both the answer and the callback having run; otherwise the current field is
      // selected again and the entry resumes there.
      if (StopMessage(screens, "FORMTEST: STOP REQUESTED", on_quit) == StopChoice::kQuit && quit) {
        WriteResult(result_path, v, "QUIT");
        return 3;
      }
      screens.select_current();
      continue;
    }
    if (k == key::F(3)) {
      screens.select(kConfirm);
      continue;
    }
    switch (screens.field()) {
      case kOpening:
        // Only here does Esc end the program; at other fields it has no branch of its own.
        if (k == key::kEsc) {
          WriteResult(result_path, v, "ESC");
          return 2;
        }
        break;
      case kList:
        // The list box hands back its keys; a list procedure acts on them.
        v.message = "List key " + std::to_string(k) + " row " + std::to_string(v.list_row);
        // Enter moves on, and other keys stay in the list. During completion the field must not be
        // selected again, or the pass would come back here each time and never reach the closing
        // field.
        if (k != key::kEnter && !screens.in_completion()) screens.select(kList);
        break;
      case kChoice:
        // Any other choice is left alone, so that the form goes on to the closing field.
        if (v.choice == 2) screens.select(kLast);
        break;
      case kClosing:
        WriteResult(result_path, v, "SAVED");
        return 0;
      case kConfirm:
        v.message = "Confirmed with key " + std::to_string(k);
        // No field follows the pause field in the table, so the way back has to be given.
        screens.select(kLast);
        break;
      default:
        break;
    }
  }
}

}  // namespace
}  // namespace dk

int main(int argc, char** argv) {
  std::string error;
  auto terminal = dk::OpenCursesTerminal({}, &error);
  if (!terminal) {
    std::fprintf(stderr, "formtest: %s\n", error.c_str());
    return 4;
  }
  // Without an argument the path is null and WriteResult writes nothing; the terminal stays open
  // until Run has returned.
  return dk::Run(*terminal, argc > 1 ? argv[1] : nullptr);
}
