/*
 * Checks the CSV writer in two ways: against the exact text expected for single fields and a
 * record, and by reading its output back with CsvReader.
 */
#include "runtime/text/csv_writer.h"

#include <gtest/gtest.h>

#include "runtime/testing/scratch_dir.h"
#include "runtime/text/csv_reader.h"

namespace dk {
namespace {

TEST(CsvWriter, QuotesOnlyWhatMustBeQuoted) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"", ""},
      {"PEÑA", "PEÑA"},
      {" lead and trail ", " lead and trail "},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\ronly", "\"cr\ronly\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.written) << c.text;
  EXPECT_EQ(CsvRecord({"a", "", "b,c"}), "a,,\"b,c\"\r\n");
}

// What the writer writes, the reader reads back field for field.
TEST(CsvWriter, RecordsReadBackByTheReader) {
  // The first row serves as the header. No row is a single empty field, since the reader would
  // take that for a blank line and skip it.
  const std::vector<std::vector<std::string>> rows = {
      {"NAME", "MEMO"},
      {"a,b", "line one\r\nline two"},
      {"\"q\"", ""},
      {"", "end"},
  };
  std::string text;
  for (const auto& r : rows) text += CsvRecord(r);
  testing::ScratchDir dir;
  dir.write("t.csv", text);
  CsvReader csv(dir.file("t.csv"), "t.csv");
  ASSERT_TRUE(csv.ok()) << csv.error();
  EXPECT_EQ(csv.header(), rows[0]);
  for (size_t k = 1; k < rows.size(); ++k) {
    ASSERT_TRUE(csv.next()) << csv.error();
    EXPECT_EQ(csv.fields(), rows[k]);
  }
  EXPECT_FALSE(csv.next());
  EXPECT_TRUE(csv.ok());
}

}  // namespace
}  // namespace dk
