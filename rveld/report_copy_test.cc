/*
 * Checks the report copy against temporary files and in-memory sinks: token replacement, block
 * borders, piece sizes, cancelling, empty input and write failure. Most tests go through Copy,
 * which never cancels and expects kDone; those for cancelling and failing call CopyReport directly
 * with their own callback or sink.
 */
#include "rveld/report_copy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dk::rveld {
namespace {

// Keeps the size of each write beside the joined bytes, as the piece limit cannot be seen in the
// output alone.
struct StringSink : ByteSink {
  bool write(std::string_view bytes) override {
    pieces.push_back(bytes.size());
    out.append(bytes);
    return true;
  }
  std::string out;
  std::vector<size_t> pieces;
};

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
// The file is left positioned at its end; CopyReport's rewind makes the bytes readable. Closing it
// also deletes it.
FilePtr ReportOf(const std::string& bytes) {
  FilePtr f(std::tmpfile(), &std::fclose);
  std::fwrite(bytes.data(), 1, bytes.size(), f.get());
  return f;
}

// Control strings: code n gives "<n>", code 9 has a blank string, codes
// beyond 35 none.
std::string Control(int code) {
  if (code == 9 || code > 35) return "";
  return "<" + std::to_string(code) + ">";
}

// The sink belongs to the caller, who can inspect its pieces afterwards. It must be new for each
// copy, because output is appended.
std::string Copy(const std::string& report, StringSink& sink) {
  FilePtr f = ReportOf(report);
  EXPECT_EQ(CopyReport(f.get(), sink, Control, [] { return false; }), CopyEnd::kDone);
  return sink.out;
}

TEST(CopyReport, ReplacesTokensAndCopiesEveryOtherByte) {
  struct Case {
    std::string report;
    std::string expected;
  };
  // Kept apart from the "A" that follows, as the literals around "B" are below, because a hex
  // escape takes in every hex digit after it: "\x03B" would be one character.
  const std::string tok1 = std::string("\x07\x01", 2);
  const Case cases[] = {
      {"plain text\r\n", "plain text\r\n"},
      {tok1 + "A" +
           "\x07\x03"
           "B",
       "<1>A<3>B"},
      {"x\x07\x09y", "xy"},            // blank control string: the token disappears
      {"x\x07\x28y", "xy"},            // code 40: outside 1 to 35
      {"\x07\x02\x07\x02", "<2><2>"},  // two tokens in a row
      {"", ""},
  };
  for (const Case& c : cases) {
    StringSink sink;
    EXPECT_EQ(Copy(c.report, sink), c.expected) << c.report;
  }
}

TEST(CopyReport, TokenSplitAcrossBlocksIsReplacedOnce) {
  // 254 letters leave exactly one byte of the first block for the token byte.
  std::string report(kBlockSize - 1, 'a');
  report += "\x07";  // the last byte of the first block
  report += "\x05";  // the first byte of the second
  report += "tail";
  StringSink sink;
  EXPECT_EQ(Copy(report, sink), std::string(kBlockSize - 1, 'a') + "<5>tail");
}

TEST(CopyReport, WritesInPiecesOfAtMostOneBlock) {
  StringSink sink;
  // 775 bytes, so the copy takes three full blocks and a last one of 10.
  std::string report(3 * kBlockSize + 10, 'z');
  EXPECT_EQ(Copy(report, sink), report);
  for (size_t piece : sink.pieces) EXPECT_LE(piece, kBlockSize);
}

TEST(CopyReport, CancelEndsTheOutputWithTheTrailer) {
  std::string report(2 * kBlockSize, 'q');
  FilePtr f = ReportOf(report);
  StringSink sink;
  int checks = 0;
  // The first check passes, the second (before block 2) cancels.
  EXPECT_EQ(CopyReport(f.get(), sink, Control, [&] { return ++checks == 2; }), CopyEnd::kCancelled);
  // Block 1 was written before the second check, and the trailer stands in place of block 2.
  EXPECT_EQ(sink.out, std::string(kBlockSize, 'q') + CancelTrailer());
  EXPECT_EQ(CancelTrailer().size(), kBlockSize);
  EXPECT_EQ(CancelTrailer().substr(0, 15), std::string("((Cancelled))\x12\x0C"));
}

// The callback would cancel at once, but the empty read returns before it is asked.
TEST(CopyReport, EmptyReportWritesNothingEvenWhenCancelled) {
  FilePtr f = ReportOf("");
  StringSink sink;
  EXPECT_EQ(CopyReport(f.get(), sink, Control, [] { return true; }), CopyEnd::kDone);
  EXPECT_EQ(sink.out, "");
}

TEST(CopyReport, FailedWriteIsReported) {
  struct FailingSink : ByteSink {
    bool write(std::string_view) override { return false; }
  } sink;
  FilePtr f = ReportOf("abc");
  EXPECT_EQ(CopyReport(f.get(), sink, Control, [] { return false; }), CopyEnd::kFailed);
}

}  // namespace
}  // namespace dk::rveld
