// The detail lines of a report as CSV: what the engine records while a
// report runs, written out and read back by a CSV parser.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/text/csv_reader.h"
#include "rveld/report_details.h"
#include "rveld/reports/report_test_util.h"
#include "rveld/reports/reports.h"

namespace dk::rveld {
namespace {

using Row = std::vector<std::string>;

// Keeps the written bytes in memory and reports every write as done, so the test can look at the
// raw CSV text as well as at the parsed rows.
class TextSink : public ByteSink {
 public:
  bool write(std::string_view bytes) override {
    text += bytes;
    return true;
  }
  std::string text;
};

class DetailsCsvTest : public ReportFixture {
 protected:
  void SetUp() override {
    Create({"MRB", "PRG", "STI", "CON"});
    ctx.year = {};
  }
  // Adds one sold record. The amounts are scaled integers with two decimals: 5000 comes out as
  // 50.00. The one amount fills both PURAMT and PURVALUE, so the purchase and current value
  // columns agree. An ASSERT_TRUE that fails inside the lambda leaves only the lambda, and the
  // test goes on.
  void Sold(std::string_view object, std::string_view buyer, int amount, int fetched) {
    build.Add(ctx.MRB, [&](MemorbilRecord& r) {
      r.OBJECT = object;
      r.SOLDYN = "Y";
      r.SOLDDATE = *DayNumber(1992, 5, 1);
      ASSERT_TRUE(r.PURAMT.set_scaled(amount));
      ASSERT_TRUE(r.PURVALUE.set_scaled(amount));
      ASSERT_TRUE(r.SOLDAMT.set_scaled(fetched));
      r.SOLDTO = buyer;
      r.SOLDCITY = "BOSTON";
      r.SOLDST = "MA";
      r.SOLDZIP = 2134;
      ASSERT_TRUE(r.SOLDPHONE.set_scaled(6175551212));
    });
  }
};

TEST_F(DetailsCsvTest, OneRowPerDetailLineWithTheColumnsAsDeclared) {
  // The comma and the quotes make this a field that CSV has to quote. Byte A5 is expected back as
  // the UTF-8 pair C3 91. The literal is split before the A, which would otherwise be read as
  // another hex digit of the escape.
  Sold("BAT", "O'NEIL, \"DOC\" PE\xA5" "A", 5000, 12000);
  Sold("CAP", "JOE DEALER", 100, 300);
  ASSERT_TRUE(ctx.year.set_scaled(1992));
  ASSERT_EQ(Run("PRT_SLDM").end, ReportEnd::kRouted);

  TextSink csv;
  ASSERT_TRUE(WriteDetailsCsv(ctx.details, csv));
  // The temporary stream closes at the end of this statement, so the reader opens a complete file.
  std::ofstream(Path("SOLD.CSV"), std::ios::binary) << csv.text;
  // Read back by the CSV reader the programs use for public data.
  CsvReader reader(Path("SOLD.CSV"), "SOLD.CSV");
  ASSERT_TRUE(reader.ok()) << reader.error();
  std::vector<Row> rows = {reader.header()};
  while (reader.next()) rows.push_back(reader.fields());
  ASSERT_TRUE(reader.ok()) << reader.error();
  ASSERT_EQ(rows.size(), 3u) << csv.text;
  EXPECT_EQ(rows[0], (Row{"NUMBER", "OBJECT", "SOLDDATE", "PURCHASE AMOUNT",
                                                "CURRENT VALUE", "SALE AMOUNT", "SOLDTO",
                                                "SOLDADD", "SOLDCITY", "SOLDST", "SOLDZIP",
                                                "SOLDPHONE"}));
  EXPECT_EQ(rows[1], (Row{"1", "BAT", "05/01/1992", "50.00", "50.00",
                                                "120.00", "O'NEIL, \"DOC\" PE\xC3\x91" "A", "",
                                                "BOSTON", "MA", "02134", "(617) 555-1212"}));
  EXPECT_EQ(rows[2][0], "2");
  EXPECT_EQ(rows[2][1], "CAP");
  EXPECT_EQ(rows[2][5], "3.00");
  // The totals of the pages are not rows.
  EXPECT_EQ(csv.text.find("TOTALS"), std::string::npos);
}

// The rows are kept outside memory: a copy writes them all, as often as it
// is made, and rows added after a copy follow the earlier ones.
TEST_F(DetailsCsvTest, RowsAreWrittenInFullByEveryCopy) {
  ReportDetails details{.columns = {"N", "TEXT"}};
  std::string expected = "N,TEXT\r\n";
  for (int n = 1; n <= 5000; ++n) {
    details.rows.add({std::to_string(n), "A, B"});
    expected += std::to_string(n) + ",\"A, B\"\r\n";
  }
  TextSink first, second;
  ASSERT_TRUE(WriteDetailsCsv(details, first));
  ASSERT_TRUE(WriteDetailsCsv(details, second));
  EXPECT_EQ(first.text, expected);
  EXPECT_EQ(second.text, expected);
  details.rows.add({"5001", ""});
  TextSink third;
  ASSERT_TRUE(WriteDetailsCsv(details, third));
  EXPECT_EQ(third.text, expected + "5001,\r\n");
  EXPECT_EQ(details.rows.size(), 5001);
}

TEST_F(DetailsCsvTest, AFailingOutputIsReported) {
  class Full : public ByteSink {
   public:
    bool write(std::string_view) override { return false; }
  } full;
  ReportDetails details{.columns = {"A"}};
  details.rows.add({"1"});
  EXPECT_FALSE(WriteDetailsCsv(details, full));
}

}  // namespace
}  // namespace dk::rveld
