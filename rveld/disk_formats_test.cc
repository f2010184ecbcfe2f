// Disk copies as PDF, read back by a real PDF reader (pdftotext and pdfinfo
// of poppler-utils).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/record/pc_text.h"
#include "runtime/screen/keys.h"
#include "rveld/report_pdf.h"
#include "rveld/routing.h"
#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

// What a command prints on its standard output.
std::string CommandOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

bool HaveReader() { return !CommandOutput("command -v pdftotext pdfinfo").empty(); }

// A line with its runs of blanks made one blank and without blanks at
// either end: what a reader's text extraction keeps of a line for sure.
std::string Squeezed(std::string_view line) {
  std::string out;
  for (char c : line) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The non-empty lines of each page, squeezed.
std::vector<std::vector<std::string>> PagesOf(const std::string& text) {
  std::vector<std::vector<std::string>> pages(1);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t ff;
    while ((ff = line.find('\f')) != std::string::npos) {
      if (!Squeezed(line.substr(0, ff)).empty()) pages.back().push_back(Squeezed(line.substr(0, ff)));
      pages.emplace_back();
      line = line.substr(ff + 1);
    }
    if (!Squeezed(line).empty()) pages.back().push_back(Squeezed(line));
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

// Three report pages as the report engine writes them: printer tokens, a
// name with an accent in the PC set, a line of all 80 columns, a page of
// 66 lines.
std::string ThreePageReport() {
  const std::string token("\x07\x01", 2);
  std::string report = token + "CARD INVENTORY                         PAGE 1\r\n";
  report += "PE\xA5" "A, TONY        1993  TOPPS   #123   $1.50\r\n";
  report += std::string(80, 'X') + "\r\n\f";
  report += "PAGE 2\r\n";
  for (int n = 1; n <= 64; ++n) report += "LINE " + std::to_string(n) + "\r\n";
  report += "LAST OF PAGE 2\r\n\f";
  report += "TOTAL " + token + "42\r\n\f";
  return report;
}

class PdfCopyTest : public testing::RveldFixture {
 protected:
  void SetUp() override {
    if (!HaveReader()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    ASSERT_NO_FATAL_FAILURE(testing::AddLaserInSlotA(*ctx));
  }
  // Routes device.prn to a disk copy named `name`.
  void CopyTo(const std::string& name) {
    term.type({key::kRight, key::kRight, key::kEnter});  // Disk
    term.type_text(name);
    term.type({key::kEnter, key::kEnter, key::kEnter});
    term.type(key::kEsc);  // back at the routing menu: leave it
    RouteFile(*ctx, "device.prn");
    EXPECT_EQ(term.keys_left(), 0u);
  }
};

TEST_F(PdfCopyTest, EachReportPageIsAPageWithTheReportsText) {
  WriteBytes(folder.file("device.prn"), ThreePageReport());
  CopyTo("REPORT.PDF");
  const std::string pdf = folder.file("REPORT.PDF");
  ASSERT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");
  auto pages = PagesOf(CommandOutput("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], (std::vector<std::string>{
                          "CARD INVENTORY PAGE 1",
                          "PE\xC3\x91" "A, TONY 1993 TOPPS #123 $1.50",
                          std::string(80, 'X'),
                      }));
  ASSERT_EQ(pages[1].size(), 66u);  // all 66 lines on the one page
  EXPECT_EQ(pages[1].front(), "PAGE 2");
  EXPECT_EQ(pages[1][64], "LINE 64");
  EXPECT_EQ(pages[1].back(), "LAST OF PAGE 2");
  EXPECT_EQ(pages[2], (std::vector<std::string>{"TOTAL 42"}));
}

TEST_F(PdfCopyTest, EightyColumnsFillThePageWidth) {
  WriteBytes(folder.file("device.prn"), std::string(80, 'W') + "\r\n" + std::string(40, 'W'));
  CopyTo("WIDE.PDF");
  // pdftotext -bbox gives each word's box; the page's width is in its header.
  const std::string boxes = CommandOutput("pdftotext -bbox '" + folder.file("WIDE.PDF") + "' -");
  double page_width = 0, x_min = 0, x_max = 0, half_max = 0;
  ASSERT_EQ(std::sscanf(boxes.c_str() + boxes.find("<page width=\""), "<page width=\"%lf\"",
                        &page_width),
            1)
      << boxes;
  const size_t first = boxes.find("<word xMin=\"");
  const size_t second = boxes.find("<word xMin=\"", first + 1);
  ASSERT_NE(second, std::string::npos) << boxes;
  double y, half_min;
  const char* kWord = "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\"";
  ASSERT_EQ(std::sscanf(boxes.c_str() + first, kWord, &x_min, &y, &x_max), 3);
  ASSERT_EQ(std::sscanf(boxes.c_str() + second, kWord, &half_min, &y, &half_max), 3);
  EXPECT_GT(x_min, 0);
  EXPECT_LT(x_max, page_width);
  EXPECT_GT(x_max - x_min, 0.8 * page_width);  // the 80 columns span the page
  EXPECT_NEAR(half_max - x_min, (x_max - x_min) / 2, 2.0);  // and the font is monospace
}

TEST_F(PdfCopyTest, CsvCopyWritesTheDetailLinesAndNeedsThem) {
  WriteBytes(folder.file("device.prn"), ThreePageReport());
  ctx->details.columns = {"NAME", "VALUE"};
  ctx->details.rows.add({"PE\xA5" "A, TONY", "1.50"});
  CopyTo("CARDS.CSV");
  EXPECT_EQ(ReadBytes(folder.file("CARDS.CSV")), "NAME,VALUE\r\n\"PE\xC3\x91" "A, TONY\",1.50\r\n");
  EXPECT_TRUE(ctx->details.columns.empty());  // they belonged to that report only

  // A report without detail columns (or after its routing) has nothing to
  // write: a note says so and no file is made.
  WriteBytes(folder.file("device.prn"), ThreePageReport());
  term.type({key::kRight, key::kRight, key::kEnter});  // Disk
  term.type_text("NONE.CSV");
  term.type({key::kEnter, key::kEnter, key::kEnter});
  term.type('x');        // the key that closes the note
  term.type(key::kEsc);  // leave the routing menu
  RouteFile(*ctx, "device.prn");
  EXPECT_TRUE(term.seen("THIS REPORT HAS NO COLUMNS FOR A CSV FILE"));
  EXPECT_FALSE(std::filesystem::exists(folder.file("NONE.CSV")));
}

TEST(ReportPdf, PaperFollowsTheLocale) {
  struct Case {
    const char* locale;
    Paper want;
  };
  const Case cases[] = {{"en_US.UTF-8", Paper::kLetter}, {"es_MX", Paper::kLetter},
                        {"fr_CA.UTF-8", Paper::kLetter}, {"en_GB.UTF-8", Paper::kA4},
                        {"de_DE", Paper::kA4},           {"C.UTF-8", Paper::kA4},
                        {"POSIX", Paper::kA4},           {"", Paper::kA4}};
  for (const Case& c : cases) EXPECT_EQ(PaperOfLocale(c.locale), c.want) << c.locale;
}

// The page size as a reader sees it: pdfinfo's "Page size:" line.
class FileSink : public ByteSink {
 public:
  explicit FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~FileSink() override {
    if (file_) std::fclose(file_);
  }
  bool write(std::string_view bytes) override {
    return file_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  }

 private:
  std::FILE* file_;
};

TEST(ReportPdf, PagesAreA4OrLetter) {
  if (!HaveReader()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  testing::ScratchDir folder;
  struct Case {
    Paper paper;
    const char* size;
  };
  for (const Case& c : {Case{Paper::kA4, "595.276 x 841.89 pts (A4)"},
                        Case{Paper::kLetter, "612 x 792 pts (letter)"}}) {
    const std::string path = folder.file("P.PDF");
    {
      FileSink sink(path);
      ASSERT_TRUE(WriteReportPdf("ONE\r\n\fTWO\r\n", c.paper, sink));
    }
    const std::string info = CommandOutput("pdfinfo '" + path + "'");
    EXPECT_NE(info.find(c.size), std::string::npos) << info;
    int pages = 0;
    ASSERT_EQ(std::sscanf(info.c_str() + info.find("Pages:"), "Pages: %d", &pages), 1) << info;
    EXPECT_EQ(pages, 2);
  }
}

// A sink that takes nothing: the PDF is reported as not written.
class FullDisk : public ByteSink {
 public:
  bool write(std::string_view) override { return false; }
};

TEST(ReportPdf, AFailingOutputIsReported) {
  FullDisk full;
  EXPECT_FALSE(WriteReportPdf("ONE\r\n", Paper::kA4, full));
}

}  // namespace
}  // namespace dk::rveld
