// Every screen layout of every program, walked by CheckScreen: each text,
// box, line, field and display on the screen, inside its window, off the
// frames, apart from the others, and every field with what it is worked
// by. The names the fields of the lists and forms give are resolved
// against the file declarations by each program's table tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "logoshow/logo_show.h"
#include "runtime/screen/screen_check.h"
#include "runtime/screen/screens.h"
#include "runtime/screen/stop_message.h"
#include "rveld/layouts.h"
#include "rveld/reports/selection_screens.h"
#include "veld/layouts.h"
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
  for (NamedLayout& named : rveld::SelectionScreenLayouts()) rveld.push_back(std::move(named));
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
