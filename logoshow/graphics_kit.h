// The graphics kit: the operations that logoshow calls to show pictures.
//
// GraphicsKit is the interface (tests put a recording kit in its place);
// TerminalGraphicsKit draws on a Terminal with escape sequences sent through
// Terminal::write_raw. It never touches the terminal's text grid, so SETTEXT
// gives back exactly the text screen that was there before SETVIDEO.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "logoshow/video_setting.h"
#include "runtime/screen/terminal.h"

namespace dk::logo {

class GraphicsKit {
 public:
  virtual ~GraphicsKit() = default;
  // The video setting made by setdge: 3 to 7, or any other value when it has
  // not been run. The argument is accepted and not used.
  virtual int GETVIDEO(int unused) = 0;
  // Switches the screen into the picture mode of `setting` (3 to 7); any
  // other value leaves it in text mode.
  virtual void SETVIDEO(int setting) = 0;
  // Accepted; no mode of this kit has versions.
  virtual void SETVER(int version) = 0;
  // Accepted; every mode draws at the finest resolution the terminal has.
  virtual void SETHIRES(int hires) = 0;
  // Accepted; pictures bring their own colours.
  virtual void SETPAL(int palette, int foreground, int background) = 0;
  // Clears the picture screen to black.
  virtual void CLRSCREEN() = 0;
  // Reads the PCX file `name` and shows it scaled to fit the screen in the
  // shape it had on its own screen (ScaleToScreen) and centred, replacing
  // what was there. The three numbers are accepted and not used. A file that
  // is missing or cannot be decoded draws nothing, and so does a window
  // smaller than the grid.
  virtual void PICREAD(const std::string& name, int a, int b, int c) = 0;
  // Back to the text screen as it was before SETVIDEO.
  virtual void SETTEXT() = 0;
};

// The terminal window as it is now: its size in character cells and, when
// the terminal tells it, in pixels (0 when unknown).
struct WindowSize {
  int rows = kScreenRows;
  int cols = kScreenCols;
  int x_pixels = 0;
  int y_pixels = 0;
};

struct KitConfig {
  // What GETVIDEO returns: the setting read from the setting file.
  int stored_setting = 0;
  // Folders PICREAD looks in for a picture, in order; a name with a slash is
  // opened as it is.
  std::vector<std::string> picture_dirs = {"."};
  // Asked before each drawing, since the window may change size while a
  // logo shows. A larger window shows the 80 x 25 grid centred; a smaller
  // one shows the terminal's notice that it is too small, which the kit
  // leaves alone (it draws nothing then).
  std::function<WindowSize()> window = [] { return WindowSize{}; };
};

class TerminalGraphicsKit : public GraphicsKit {
 public:
  TerminalGraphicsKit(Terminal& terminal, KitConfig config);

  int GETVIDEO(int unused) override;
  void SETVIDEO(int setting) override;
  void SETVER(int version) override;
  void SETHIRES(int hires) override;
  void SETPAL(int palette, int foreground, int background) override;
  void CLRSCREEN() override;
  void PICREAD(const std::string& name, int a, int b, int c) override;
  void SETTEXT() override;

  // The mode in force: 0 in text mode.
  int mode() const { return mode_; }
  // Why the last PICREAD drew nothing; "" after one that drew.
  const std::string& last_error() const { return last_error_; }

 private:
  std::string FindPicture(const std::string& name) const;

  Terminal& terminal_;
  KitConfig config_;
  int mode_ = 0;
  std::string last_error_;
};

}  // namespace dk::logo
