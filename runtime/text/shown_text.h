// Text from outside the programs (a file's contents, a command's messages)
// made safe to show on a terminal: a control character in it could
// otherwise move the cursor, clear the screen or retitle the window.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace dk {

// How the bytes of a text are to be read.
enum class TextCharset {
  kUtf8,  // UTF-8, as the command-line programs write
  kPc,    // the PC character set of the screens: every byte is a character
};

// `text` with every control character shown as \x and two hex digits
// ("\x1b" for ESC): the bytes 0 to 31 and 127; in UTF-8 also the C1
// controls U+0080 to U+009F (each of their two bytes) and any byte that is
// not part of a well-formed character. Every other character is kept.
std::string ShownText(std::string_view text, TextCharset charset = TextCharset::kUtf8);

// An output stream that writes to `target` what is written to it, line by
// line, with ShownText applied to each line: the line ends ("\n", or
// "\r\n" as CSV writes them) are kept, any other control character is
// shown escaped. What is left of a line is written when the stream is
// flushed or destroyed.
class ShownLinesStream : public std::ostream {
 public:
  explicit ShownLinesStream(std::ostream& target);
  ~ShownLinesStream() override;

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(std::ostream& target) : target_(target) {}
    ~Buffer() override { sync(); }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    void put_line(bool with_end);
    std::ostream& target_;
    std::string line_;
  };
  Buffer buffer_;
};

}  // namespace dk
