#include <gtest/gtest.h>

#include <set>

#include "data/catalog.h"
#include "rveld/report_registry.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {
namespace {

// Every entry of the table is a report a menu calls, once, with a procedure.
TEST(ReportTable, EntriesAreKnownReportsEachOnce) {
  std::set<std::string_view> seen;
  for (const ReportEntry& e : ReportTable()) {
    EXPECT_TRUE(IsReportName(e.name)) << e.name;
    EXPECT_NE(e.proc, nullptr) << e.name;
    EXPECT_TRUE(seen.insert(e.name).second) << e.name;
  }
  EXPECT_FALSE(seen.empty());
}

// The member tables name files the program declares and body page lengths in range.
TEST(ReportTable, MembersNameDeclaredFiles) {
  for (const ReportMember* m :
       {&kPrtStat,  &kPgMenu,   &kCsAllcs, &kRptMem,   &kPrtWsl, &kPrtSldcs,  &kPrtSldm,
        &kPrtSldpg, &kCsIndset, &kPiPos,   &kPiRoster, &kPiAbbr, &kPrtPerval, &kPrtSldc,
        &kAutoRep,  &kPrtInv1,  &kPrtInv2, &kPrtInv3,  &kPrtMv1, &kPrtMv2}) {
    bool declared = false;
    for (const FileDecl* decl : kAllFiles) declared = declared || decl->prefix == m->main_file;
    EXPECT_TRUE(declared) << m->name;
    EXPECT_GE(m->page_length, 46) << m->name;
    EXPECT_LE(m->page_length, 52) << m->name;
    EXPECT_NE(m->start, nullptr) << m->name;
    EXPECT_NE(m->qualify, nullptr) << m->name;
    EXPECT_NE(m->detail, nullptr) << m->name;
  }
}

}  // namespace
}  // namespace dk::rveld
