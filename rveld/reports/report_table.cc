/*
 * Joins the report groups of the program into one table and runs a report by its name. AllReports
 * and FindReport walk the same list of groups, so a report added to a group is found with no
 * change here. CallReport looks the name up, runs the member with the standard routing and date,
 * and puts up a stop message only for a failure the run left unreported.
 */
#include <array>

#include "runtime/screen/stop_message.h"
#include "rveld/reports/reports.h"
#include "rveld/rveld_menus.h"
#include "rveld/routing.h"

namespace dk::rveld {

ReportServices StandardServices() {
  return {.route = [](RveldContext& ctx, std::string_view file) { RouteFile(ctx, file); },
          .today = Today};
}

namespace {

constexpr std::array kGroups = {
    StatReports,      ValueReports,    CardReports,      SoldReports,   SetPlayerReports,
    CardSoldReports,  AutographReports, InventoryReports, MarketReports,
    GradedReports,    WantReports,
};

}  // namespace

std::vector<const ReportMember*> AllReports() {
  std::vector<const ReportMember*> all;
  for (auto group : kGroups)
    for (const ReportMember& member : group()) all.push_back(&member);
  return all;
}

families::NameRegistry AllRveldNames() {
  families::NameRegistry names = RveldNames();
  const std::vector<const ReportMember*> reports = AllReports();
  for (size_t k = 0; k < reports.size(); ++k)
    names.add(reports[k]->name, families::NameKind::kReport, k);
  return names;
}

const ReportMember* FindReport(std::string_view name) {
  for (auto group : kGroups)
    for (const ReportMember& member : group())
      if (member.name == name) return &member;
  return nullptr;
}

bool CallReport(RveldContext& ctx, std::string_view name) {
  const ReportMember* member = FindReport(name);
  if (member == nullptr) return false;
  ReportOutcome outcome = RunReport(ctx, *member, StandardServices());
  if (outcome.end == ReportEnd::kFailed && outcome.unreported)
    StopMessage(ctx.screens, "REPORT: " + outcome.status.text(), ctx.quit);
  // A run that failed still gives true: false says only that the name is no report.
  return true;
}

}  // namespace dk::rveld
