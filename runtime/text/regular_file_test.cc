/*
 * Checks that opening and reading refuse whatever is not a plain file, that the size limit is
 * exact, and that CsvReader, which opens through the same function, turns endless input into an
 * error. The FIFOs here have no writer, so a blocking open would show up as a hanging test.
 */
#include "runtime/text/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "runtime/testing/scratch_dir.h"
#include "runtime/text/csv_reader.h"

namespace dk {
namespace {

using testing::ScratchDir;

// Names that hold nothing to read: each is refused at once (a FIFO without
// a writer would otherwise never let the open return).
TEST(RegularFile, OnlyPlainFilesAreOpenedAndNothingWaits) {
  ScratchDir dir;
  dir.write("plain.txt", "text\n");
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(dir.file("folder"));
  std::filesystem::create_symlink(dir.file("plain.txt"), dir.file("link"));
  struct Case {
    const char* name;
    bool opens;
    const char* why;
  };
  // The link opens because its target is a plain file. For names that open, `why` is not looked
  // at.
  for (const Case& c : {Case{"plain.txt", true, ""}, Case{"link", true, ""},
                        Case{"fifo", false, "not a regular file"},
                        Case{"folder", false, "not a regular file"},
                        Case{"missing", false, "No such file"}}) {
    SCOPED_TRACE(c.name);
    std::string error, text;
    EXPECT_EQ(OpenRegularFile(dir.file(c.name), &error) != nullptr, c.opens);
    EXPECT_EQ(ReadRegularFile(dir.file(c.name), &text, &error), c.opens);
    if (c.opens) {
      EXPECT_EQ(text, "text\n");
    } else {
      // Only part of the message is compared; both calls above set the same variable, and the text
      // checked is from the later one.
      EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
  }
}

TEST(RegularFile, ReadStopsAtItsLimitAndLeavesTheOutputAlone) {
  ScratchDir dir;
  dir.write("big", std::string(100000, 'x'));
  std::string text = "before", error;
  // One byte over the limit is refused and "before" survives, although several buffers had been
  // read by then; a limit equal to the size is accepted.
  EXPECT_FALSE(ReadRegularFile(dir.file("big"), &text, &error, 99999));
  EXPECT_EQ(error, "larger than 99999 bytes");
  EXPECT_EQ(text, "before");
  EXPECT_TRUE(ReadRegularFile(dir.file("big"), &text, &error, 100000));
  EXPECT_EQ(text.size(), 100000u);
}

// Inputs without end: a FIFO in place of the file, a record that never ends.
TEST(CsvReader, EndlessInputsAreBadInputNamingFileAndLine) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo.csv").c_str(), 0644), 0);
  CsvReader fifo(dir.file("fifo.csv"), "fifo.csv");
  EXPECT_FALSE(fifo.ok());
  EXPECT_NE(fifo.error().find("fifo.csv: cannot open"), std::string::npos) << fifo.error();
  EXPECT_NE(fifo.error().find("not a regular file"), std::string::npos) << fifo.error();

  // With the bound removed, the unquoted record would read as two valid fields and the quoted one
  // would fail as unclosed, so the message shows that the bound stopped both.
  const std::string long_field(CsvReader::kMaxRecordBytes + 1, '7');
  for (const std::string& record : {long_field, "\"" + long_field}) {
    dir.write("long.csv", "id,name\n1,a\n2," + record);
    CsvReader csv(dir.file("long.csv"), "long.csv");
    ASSERT_TRUE(csv.ok()) << csv.error();
    ASSERT_TRUE(csv.next());
    EXPECT_FALSE(csv.next());
    EXPECT_NE(csv.error().find("long.csv: line 3: a record longer than"), std::string::npos)
        << csv.error().substr(0, 200);
  }
  // A record just within the bound is read.
  dir.write("fits.csv", "id\n" + std::string(CsvReader::kMaxRecordBytes - 1, '7') + "\n");
  // The line end counts towards the bound: 1048575 digits and one LF make exactly 1048576 bytes.
  CsvReader fits(dir.file("fits.csv"), "fits.csv");
  ASSERT_TRUE(fits.next()) << fits.error().substr(0, 200);
  EXPECT_EQ(fits.field(0).size(), CsvReader::kMaxRecordBytes - 1);
}

}  // namespace
}  // namespace dk
