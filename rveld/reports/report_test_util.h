// What the report tests share: a scratch data folder with a context on a
// virtual terminal and a builder of its records, fixed date and time, a
// routing that only records what it was given, and the report file read
// back as lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/testing/collection_builder.h"
#include "runtime/record/field_types.h"
#include "runtime/screen/virtual_terminal.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"
#include "rveld/context.h"
#include "rveld/reports/report_engine.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {

class ReportFixture : public ::testing::Test {
 protected:
  ReportFixture() : dir_(scratch_.path()), ctx(dir_, term) {
    term.set_time_of_day((13 * 3600 + 5 * 60) * 100);  // 1:05 PM
    services.today = [] { return *DayNumber(1993, 4, 2); };
    services.route = [this](RveldContext&, std::string_view file) { routed.emplace_back(file); };
    services.ask_selection = false;
  }
  ~ReportFixture() override { ctx.close_all(); }

  // Creates the files of `prefixes` empty.
  void Create(std::initializer_list<std::string_view> prefixes) {
    for (std::string_view p : prefixes) ASSERT_TRUE(dk::testing::IsOk(ctx.file(p)->create())) << p;
  }

  // Runs the report of the table named `name` ("PG_MENU").
  ReportOutcome Run(std::string_view name) {
    const ReportMember* member = FindReport(name);
    if (member == nullptr) {
      ADD_FAILURE() << "no report " << name;
      return {};
    }
    return RunReport(ctx, *member, services);
  }

  // The report file's text with CR LF turned into "\n"; form feeds stay.
  std::string ReportText() const {
    std::ifstream in(dir_ + "/device.prn", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string out;
    for (size_t k = 0; k < bytes.size(); ++k) {
      if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') continue;
      out += bytes[k];
    }
    return out;
  }
  bool ReportExists() const { return std::filesystem::exists(dir_ + "/device.prn"); }
  std::string Path(std::string_view name) const { return dir_ + "/" + std::string(name); }

  // The lines of a page closed by its footer: `lines` filled with blank
  // lines to `length` - 2, then the footer.
  static std::string Page(const std::vector<std::string>& lines, int length, int page,
                          int footer_col = 37) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    for (int k = static_cast<int>(lines.size()); k < length - 2; ++k) out += "\n";
    std::string footer(static_cast<size_t>(footer_col - 1), ' ');
    std::string number = std::to_string(page);
    footer += "PAGE " + std::string(3 - number.size(), ' ') + number;
    return out + "\n" + footer + "\n\f";
  }

  // A line of texts at columns counted from 1.
  static std::string Columns(std::initializer_list<std::pair<int, std::string_view>> fields) {
    std::string out;
    for (const auto& [col, text] : fields) {
      out.resize(static_cast<size_t>(col - 1), ' ');
      out += text;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();  // lines end at their last text
    return out;
  }
  // The title line of the fixed run time and date.
  static std::string TitleAt(int col, std::string_view name) {
    return Columns({{3, " 1:05PM"}, {col, name}, {68, "04/02/1993"}});
  }

  dk::testing::ScratchDir scratch_;
  std::string dir_;

 public:
  VirtualTerminal term;
  RveldContext ctx;
  dk::testing::CollectionBuilder build{ctx};
  ReportServices services;
  std::vector<std::string> routed;
};

}  // namespace dk::rveld
