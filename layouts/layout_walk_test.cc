// Every screen layout of every program, walked by CheckScreen: each text,
// box, line, field and display on the screen, inside its window, off the
// frames, apart from the others, and every field with what it is worked
// by; and the number masks of the lists and forms against the fields they
// show. The other names the lists and forms give are resolved against the
// file declarations by each program's table tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "families/field_ref.h"
#include "logoshow/logo_show.h"
#include "runtime/screen/field_format.h"
#include "runtime/screen/screen_check.h"
#include "runtime/screen/screens.h"
#include "runtime/screen/stop_message.h"
#include "rveld/forms.h"
#include "rveld/layouts.h"
#include "rveld/lists.h"
#include "rveld/reports/report_engine.h"
#include "rveld/reports/selection_screens.h"
#include "veld/layouts.h"
#include "veld/members/forms.h"
#include "veld/members/lists.h"
#include "yearload/yearload_program.h"

namespace dk {
namespace {

struct Program {
  std::string name;
  std::vector<NamedLayout> layouts;
};

// Windows sized by their text, at their smallest and largest: the stop
// message at one line and at the six lines of the longest text it shows,
// the help window at one line and at more than fit.
std::vector<NamedLayout> RuntimeLayouts() {
  return {Named("stop message, one line", StopMessageLayout("PLAYER: FILE NOT FOUND")),
          Named("stop message, six lines", StopMessageLayout(std::string(400, 'W'))),
          Named("help window, one line", HelpWindowLayout(1)),
          Named("help window, scrolled", HelpWindowLayout(100))};
}

std::vector<Program> Programs() {
  std::vector<NamedLayout> rveld = rveld::RveldLayouts();
  for (auto part : {rveld::SelectionScreenLayouts, rveld::ReportEngineLayouts})
    for (NamedLayout& named : part()) rveld.push_back(std::move(named));
  return {{"veld", veld::VeldLayouts()},
          {"rveld", std::move(rveld)},
          {"yearload", yearload::YearloadLayouts()},
          {"logoshow", logo::LogoshowLayouts()},
          {"runtime", RuntimeLayouts()}};
}

TEST(LayoutWalk, EveryScreenOfEveryProgramStandsWhereItCanBeWorked) {
  for (const Program& program : Programs()) {
    EXPECT_FALSE(program.layouts.empty()) << program.name;
    for (const NamedLayout& named : program.layouts)
      for (const std::string& fault : CheckScreen(named.layout))
        ADD_FAILURE() << program.name << " " << named.name << ": " << fault;
  }
}

// A number field of a list or form, with the mask it is shown through.
struct NumberShown {
  std::string where;  // "veld form ENT_NAME"
  std::string_view field;
  std::string_view mask;
};

std::vector<NumberShown> NumbersOf(std::string_view program,
                                   std::span<const families::ListMember> lists,
                                   std::span<const families::FormMember> forms) {
  std::vector<NumberShown> numbers;
  for (const families::ListMember& l : lists)
    for (const families::ListColumn& c : l.columns)
      if (c.kind == families::ColumnKind::kNumber)
        numbers.push_back({std::string(program) + " list " + std::string(l.name), c.field, c.mask});
  for (const families::FormMember& f : forms) {
    std::string where = std::string(program) + " form " + std::string(f.name);
    for (const families::FormField& d : f.fields)
      if (d.kind == FieldKind::kNumber) numbers.push_back({where, d.field, d.mask});
    for (const families::FormDisplay& d : f.displays)
      if (d.kind == FieldKind::kNumber) numbers.push_back({where, d.field, d.mask});
  }
  return numbers;
}

// A number is shown and edited with the decimals its field stores: a mask
// with fewer would drop them when the value is edited, one with more would
// offer digits that cannot be kept. A packed decimal's mask holds no more
// integer digits than the field.
TEST(LayoutWalk, NumbersOfListsAndFormsShowTheDecimalsTheirFieldsStore) {
  std::vector<NumberShown> numbers = NumbersOf("veld", veld::Lists(), veld::Forms());
  for (NumberShown& n : NumbersOf("rveld", rveld::RveldLists(), rveld::RveldForms()))
    numbers.push_back(std::move(n));
  EXPECT_FALSE(numbers.empty());
  for (const NumberShown& n : numbers) {
    const FieldDecl* decl = families::DeclaredField(n.field);
    if (decl == nullptr) {
      ADD_FAILURE() << n.where << ": " << n.field << " is no declared field";
      continue;
    }
    if (decl->type == FieldType::kReal) continue;  // a real takes any decimals
    NumberMask mask = NumberMask::Parse(n.mask);
    const int decimals = decl->type == FieldType::kDecimal ? decl->decimals : 0;
    EXPECT_EQ(mask.decimals, decimals) << n.where << ": " << n.field << " through \"" << n.mask
                                       << "\"";
    if (decl->type == FieldType::kDecimal) {
      EXPECT_LE(mask.int_digits, decl->digits)
          << n.where << ": " << n.field << " through \"" << n.mask << "\"";
    }
  }
}

// A layout is known by one name in its program, so that a fault names the
// one screen it is on.
TEST(LayoutWalk, NamesAreUniqueInTheirProgram) {
  for (const Program& program : Programs()) {
    std::set<std::string> names;
    for (const NamedLayout& named : program.layouts)
      EXPECT_TRUE(names.insert(named.name).second) << program.name << " " << named.name;
  }
}

}  // namespace
}  // namespace dk
