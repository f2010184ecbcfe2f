// Key codes that the screen procedures test. Printable characters are their
// own codes (32 to 254); the rest are these.
#pragma once

namespace dk::key {

inline constexpr int kNone = 0;
inline constexpr int kEsc = 256;
inline constexpr int kEnter = 257;
inline constexpr int kBackspace = 258;
inline constexpr int kTab = 259;
inline constexpr int kShiftTab = 260;
inline constexpr int kHome = 261;
inline constexpr int kUp = 262;
inline constexpr int kPgUp = 263;
inline constexpr int kLeft = 264;
inline constexpr int kRight = 266;
inline constexpr int kEnd = 268;
inline constexpr int kDown = 269;
inline constexpr int kPgDn = 270;
inline constexpr int kIns = 271;
inline constexpr int kDel = 272;
inline constexpr int kReject = 279;    // Ctrl+Esc; also Ctrl+C
inline constexpr int kAccept = 280;    // Ctrl+Enter; also Ctrl+S and F10
inline constexpr int kCtrlPgUp = 284;
inline constexpr int kCtrlPgDn = 288;
inline constexpr int kF1 = 2049;       // F1 to F10 are 2049 to 2058
inline constexpr int kF10 = 2058;
inline constexpr int F(int n) { return kF1 + n - 1; }
inline constexpr int kSearch = F(3);  // F3; also Ctrl+F
// No key of the keyboard: what Accept returns, when alerted, for records
// that other programs changed meanwhile (Screens::set_watch).
inline constexpr int kChanged = 4096;

inline constexpr bool IsPrintable(int code) { return code >= 32 && code <= 254 && code != 127; }

}  // namespace dk::key
