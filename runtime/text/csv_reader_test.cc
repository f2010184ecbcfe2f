/*
 * Checks CsvReader on small files written to a scratch directory: one well-formed file read to its
 * end, then inputs that must leave an exact error message.
 */
#include "runtime/text/csv_reader.h"

#include <gtest/gtest.h>

#include "runtime/testing/scratch_dir.h"

namespace dk {
namespace {

using testing::ScratchDir;

TEST(CsvReader, ReadsQuotedFieldsBomAndCrlfWithLineNumbers) {
  ScratchDir dir;
  dir.write("t.csv",
            "\xEF\xBB\xBF"
            "id,name\r\n"
            "a,\"Smith, John\"\r\n"
            "\r\n"
            "b,\"two\nlines \"\"q\"\"\"\n"
            "c,plain\n");
  CsvReader csv(dir.path() + "/t.csv", "t.csv");
  ASSERT_TRUE(csv.ok()) << csv.error();
  ASSERT_EQ(csv.column("id"), 0);
  ASSERT_EQ(csv.column("name"), 1);
  EXPECT_FALSE(csv.column("other"));

  ASSERT_TRUE(csv.next());
  EXPECT_EQ(csv.field(1), "Smith, John");
  EXPECT_EQ(csv.line(), 2);
  ASSERT_TRUE(csv.next());
  EXPECT_EQ(csv.field(1), "two\nlines \"q\"");
  EXPECT_EQ(csv.line(), 4);
  ASSERT_TRUE(csv.next());
  EXPECT_EQ(csv.field(0), "c");
  EXPECT_EQ(csv.line(), 6);
  EXPECT_FALSE(csv.next());
  EXPECT_TRUE(csv.ok());
}

TEST(CsvReader, ReportsMissingColumnsShortRecordsAndMissingFiles) {
  ScratchDir dir;
  dir.write("t.csv", "id,name\na,b\nc\n");
  CsvReader csv(dir.path() + "/t.csv", "t.csv");
  EXPECT_TRUE(csv.require({"name", "weight"}).empty());
  // One missing name empties the whole result although "name" exists. The error stays set, so the
  // short record below needs a fresh reader.
  EXPECT_EQ(csv.error(), "t.csv: line 1: missing column weight");

  CsvReader short_record(dir.path() + "/t.csv", "t.csv");
  ASSERT_TRUE(short_record.next());
  EXPECT_FALSE(short_record.next());
  EXPECT_EQ(short_record.error(), "t.csv: line 3: has 1 fields, the header 2");

  CsvReader missing(dir.path() + "/none.csv", "none.csv");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("none.csv: cannot open"), std::string::npos);
}

}  // namespace
}  // namespace dk
