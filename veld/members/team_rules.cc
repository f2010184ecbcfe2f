#include "veld/members/team_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/for_each_record.h"
#include "runtime/record/pc_text.h"
#include "runtime/screen/stop_message.h"
#include "veld/members/delete_warning.h"

namespace dk::veld {
namespace {

// Team names compare as their keys do: without case.
bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return UpperPc(x) == UpperPc(y); });
}

// A file read through while a form of it may be open under the team list
// (the team lookup of the card and season forms): the record it last read
// and its buffer as the form left them come back afterwards.
class KeptPlace {
 public:
  explicit KeptPlace(RecordFile& file)
      : file_(file),
        pointer_(file.pointer()),
        record_(file.record().begin(), file.record().end()),
        memo_(file.memo().begin(), file.memo().end()) {}
  Status restore() {
    Status st = pointer_ != 0 ? file_.get(pointer_) : Status::Ok();
    std::ranges::copy(record_, file_.record().begin());
    std::ranges::copy(memo_, file_.memo().begin());
    return st;
  }

 private:
  RecordFile& file_;
  Pointer pointer_;
  std::vector<std::byte> record_;
  std::vector<char> memo_;
};

template <class Rec>
Status CountNaming(File<Rec>& file, std::string_view team, int* count) {
  KeptPlace kept(file);
  Status st = ForEachRecord(file, [&] {
    if (SameName(file->TEAM.text(), team)) ++*count;
  });
  Status back = kept.restore();
  return st.ok() ? back : st;
}

DeleteWarningText TeamWarning(std::string_view team, int cards, int seasons) {
  return {.heading = "DELETING A TEAM",
          .lines = {"TEAM " + std::string(team) + " IS NAMED BY",
                    std::to_string(cards) + " CARDS AND " + std::to_string(seasons) +
                        " SEASON LINES.",
                    "THEY KEEP THE NAME, BUT A SEASON OF A TEAM",
                    "NOT ON FILE COUNTS IN NO CAREER TOTAL."}};
}

bool ConfirmTeamDelete(ProgramContext& ctx, FormRun&) {
  const std::string team = ctx.TEA->LOCATION.str();
  int cards = 0, seasons = 0;
  RecordFile* read = &ctx.CAR;
  Status st = CountNaming(ctx.CAR, team, &cards);
  if (st.ok()) {
    read = &ctx.STA;
    st = CountNaming(ctx.STA, team, &seasons);
  }
  if (!st.ok()) {
    // Without the counts the delete is not made: what it touches is unknown.
    (void)StopMessage(ctx.screens, std::string(read->decl().label) + st.text(),
                      ctx.quit ? ctx.quit : [] {});
    return false;
  }
  if (cards == 0 && seasons == 0) return true;
  return ConfirmDeleteWarning(ctx, TeamWarning(team, cards, seasons));
}

}  // namespace

const FormHooks kTeamRules{.confirm_delete = &ConfirmTeamDelete};

std::vector<NamedLayout> TeamRulesLayouts() {
  std::vector<NamedLayout> layouts;
  layouts.push_back(Named("team delete warning",
                          DeleteWarning(TeamWarning(std::string(15, 'W'), 9999999, 9999999))));
  return layouts;
}

}  // namespace dk::veld
