#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/catalog.h"
#include "rveld/reports/reports.h"
#include "rveld/rveld_menus.h"

namespace dk::rveld {
namespace {

// Each report is in the table once, under a name of its own, and declares
// a file of the program, a page length in range and the hooks every run
// calls.
TEST(ReportTable, EveryMemberIsDeclaredSoundly) {
  std::set<std::string_view> names;
  for (const ReportMember* m : AllReports()) {
    SCOPED_TRACE(std::string(m->name));
    EXPECT_TRUE(names.insert(m->name).second) << "name given twice";
    EXPECT_EQ(FindReport(m->name), m);
    bool declared = false;
    for (const FileDecl* decl : kAllFiles) declared = declared || decl->prefix == m->main_file;
    EXPECT_TRUE(declared) << m->main_file;
    EXPECT_GE(m->page_length, 46);
    EXPECT_LE(m->page_length, 52);
    EXPECT_NE(m->start, nullptr);
    EXPECT_NE(m->qualify, nullptr);
    EXPECT_FALSE(m->title.empty());
    EXPECT_FALSE(m->detail.empty());
    EXPECT_FALSE(m->page_header.empty());
  }
  EXPECT_EQ(FindReport("PRT_NONE"), nullptr);
}

// A name calls one thing: no list, form, menu, procedure or report of the
// program shares its name with another of any kind.
TEST(ReportTable, EveryNameOfTheProgramIsGivenOnce) {
  EXPECT_THAT(AllRveldNames().repeated(), ::testing::IsEmpty());
}

// Every name an item of the reports menus calls is a name of the program;
// and every report of the table is called by some item, so none is left
// unreachable.
TEST(ReportTable, EveryNameTheMenusCallResolves) {
  const families::NameRegistry names = AllRveldNames();
  std::set<std::string_view> called;
  for (const menus::MenuDecl& menu : RveldMenus())
    for (const menus::MenuItem& item : menu.items) {
      if (item.action.kind != menus::ActionKind::kCall) continue;
      std::string_view name = item.action.target;
      called.insert(name);
      EXPECT_TRUE(names.knows(name))
          << menu.name << " item \"" << item.text << "\" calls " << name << ", which is nothing";
    }
  for (const ReportMember* m : AllReports())
    EXPECT_TRUE(called.count(m->name)) << m->name << " is called by no menu";
}

// The declared field `qualified` ("PRG:PAID") of the collection; null when
// there is none.
const FieldDecl* DeclaredField(std::string_view qualified) {
  size_t colon = qualified.find(':');
  if (colon == std::string_view::npos) return nullptr;
  for (const FileDecl* decl : kAllFiles)
    if (decl->prefix == qualified.substr(0, colon)) return decl->field(qualified.substr(colon + 1));
  return nullptr;
}

bool IsTextForm(ColumnForm form) {
  return form == ColumnForm::kText || form == ColumnForm::kRight || form == ColumnForm::kCentred;
}

// Every line of every declared section of every report: its columns in
// order, on the 80 columns of a line, none over another; each field and
// selection value declared and printed in a form of its kind; each column
// with what its form and value need.
TEST(ReportTable, EverySectionLayoutFitsWithoutOverlap) {
  for (const ReportMember* m : AllReports()) {
    const std::pair<std::string_view, SectionDecl> sections[] = {{"title", m->title},
                                                                 {"page header", m->page_header},
                                                                 {"detail", m->detail},
                                                                 {"group header", m->group_header},
                                                                 {"group footer", m->group_footer},
                                                                 {"totals", m->totals}};
    for (const auto& [what, section] : sections)
      for (size_t n = 0; n < section.size(); ++n) {
        SCOPED_TRACE(std::string(m->name) + " " + std::string(what) + " line " +
                     std::to_string(n + 1));
        int free_from = 1;  // the first column not taken by the columns before
        for (const ReportColumn& c : section[n]) {
          SCOPED_TRACE("column " + std::to_string(c.col) + " " + std::string(c.name));
          const int width = ColumnWidth(c);
          EXPECT_GE(c.col, free_from) << "out of order or over the column before";
          EXPECT_GT(width, 0);
          EXPECT_LE(c.col + width - 1, 80) << "past the end of the line";
          free_from = c.col + width;
          EXPECT_FALSE(c.name.empty());
          if (FixedWidth(c.form) != 0) {
            EXPECT_EQ(c.width, 0) << "a fixed width is not given";
          }
          EXPECT_EQ(c.form == ColumnForm::kLabel, c.value == ColumnValue::kLabel);
          if (c.value == ColumnValue::kField) {
            const FieldDecl* f = DeclaredField(c.name);
            ASSERT_NE(f, nullptr) << "no such field";
            EXPECT_EQ(f->type == FieldType::kString, IsTextForm(c.form)) << "form of another kind";
            if (c.form == ColumnForm::kInteger) {
              EXPECT_EQ(f->decimals, 0) << "decimals dropped";
            }
          }
          if (c.value == ColumnValue::kHook)
            EXPECT_TRUE(IsTextForm(c.form) ? c.text != nullptr : c.number != nullptr);
          else
            EXPECT_TRUE(c.text == nullptr && c.number == nullptr) << "a hook that is not called";
          if (c.value == ColumnValue::kPlayer || c.value == ColumnValue::kValueText ||
              c.value == ColumnValue::kSavedText) {
            EXPECT_TRUE(IsTextForm(c.form));
          }
          if (c.value == ColumnValue::kSelection) {
            EXPECT_TRUE(IsSelectionName(c.name)) << "no such selection value";
          }
          EXPECT_EQ(c.value == ColumnValue::kRunTime, c.form == ColumnForm::kTime);
          if (c.value == ColumnValue::kRunDate) {
            EXPECT_EQ(c.form, ColumnForm::kDate);
          }
          if (c.value == ColumnValue::kValue || c.value == ColumnValue::kGroup ||
              c.value == ColumnValue::kTotal) {
            EXPECT_FALSE(IsTextForm(c.form));
            EXPECT_NE(c.amount, nullptr) << "an amount not named";
          } else {
            EXPECT_EQ(c.amount, nullptr) << "an amount that is not read";
          }
        }
      }
  }
}

}  // namespace
}  // namespace dk::rveld
