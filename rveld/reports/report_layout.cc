/*
 * Writes report sections to a file and breaks them into pages when the format has a page length.
 * print joins any held section with the new one and passes both to print_now, which decides on a
 * page break before writing. Every text line goes through write_line, which advances the caller's
 * line counter that the break decision reads. Write errors are remembered in failed_ and come out
 * at close, so a caller must check that status.
 */
#include "rveld/reports/report_layout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rveld/reports/report_format.h"

namespace dk::rveld {

namespace {

// Opens the report file without following a link and without waiting: a
// FIFO without a reader at the name would hold the program for ever, and
// whatever is not a plain file there is refused.
std::FILE* OpenPlainFile(const std::string& path, bool append) {
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK |
                            (append ? O_APPEND : O_TRUNC),
                        0644);
  if (fd < 0) return nullptr;
  struct stat st {};
  std::FILE* out = nullptr;
  // The open descriptor is checked rather than the path, so the file tested is the one written.
  // Blocking mode is then restored for the writes.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out = ::fdopen(fd, append ? "ab" : "wb");
  }
  // After a successful fdopen the stream owns the descriptor; it is closed here only when no
  // stream took it.
  if (out == nullptr) ::close(fd);
  return out;
}

}  // namespace

ReportLayout::ReportLayout(PageFormat format, int& line, int& page)
    : format_(std::move(format)), line_(line), page_(page) {}

ReportLayout::~ReportLayout() { abandon(); }

Status ReportLayout::open(const DataDir& dir, std::string_view name) {
  bool append = !name.empty() && name.front() == '+';
  if (append) name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  out_ = OpenPlainFile(dir.file_path(name), append);
  if (out_ == nullptr) return Status::Error(ErrorCode::kAccessDenied);
  page_open_ = false;
  failed_ = false;
  // The page counter is left alone, so numbering goes on from the caller's value.
  line_ = 0;
  return Status::Ok();
}

void ReportLayout::write_line(const std::string& text) {
  if (out_ == nullptr) return;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() ||
      std::fputs("\r\n", out_) == EOF)
    failed_ = true;
  ++line_;
}

void ReportLayout::start_page() {
  page_open_ = true;
  line_ = 0;
  if (page_ < 1) page_ = 1;
  for (const std::string& text : format_.header) write_line(text);
}

// The footer takes the last two lines of the page.
void ReportLayout::finish_page() {
  while (line_ < format_.length - 2) write_line("");
  // With the fill above stopping at length - 2, this blank and the PAGE line bring the page to
  // exactly its length.
  write_line("");
  write_line(
      Line().at(format_.footer_col, "PAGE").at(format_.footer_col + 5, IntField(page_, 3)).str());
  if (out_ != nullptr && std::fputc('\f', out_) == EOF) failed_ = true;
  page_open_ = false;
}

void ReportLayout::print_kept_with_next(const Section& section) {
  held_.insert(held_.end(), section.begin(), section.end());
}

void ReportLayout::print(const Section& section) {
  if (held_.empty()) return print_now(section);
  Section both = std::move(held_);
  // A moved-from vector has no promised content, so it is emptied before the next hold.
  held_.clear();
  both.insert(both.end(), section.begin(), section.end());
  print_now(both);
}

void ReportLayout::print_now(const Section& section) {
  if (format_.length > 0) {
    if (!page_open_) start_page();
    int room = format_.length - 2 - line_;
    // A section too long even for an empty page is printed where it stands, since a break would
    // not make it fit.
    bool fits_on_empty_page =
        static_cast<int>(format_.header.size() + section.size()) <= format_.length - 2;
    if (static_cast<int>(section.size()) > room && fits_on_empty_page) {
      finish_page();
      ++page_;
      start_page();
    }
  }
  for (const std::string& text : section) write_line(text);
}

Status ReportLayout::close() {
  if (out_ == nullptr) return Status::Ok();
  // An empty section pushes out the held lines through the usual page check.
  if (!held_.empty()) print({});
  if (format_.length > 0) {
    if (!page_open_) start_page();
    finish_page();
  }
  // Buffered output may reach the disk only here, so a failed fclose counts as a failed write.
  if (std::fclose(out_) != 0) failed_ = true;
  out_ = nullptr;
  return failed_ ? Status::Error(ErrorCode::kDiskError) : Status::Ok();
}

void ReportLayout::abandon() {
  if (out_ != nullptr) std::fclose(out_);
  out_ = nullptr;
}

}  // namespace dk::rveld
