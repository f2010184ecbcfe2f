// The terminal for people: the 25 by 80 screen on a real terminal through
// curses (which only curses_terminal.cc includes).
//
// The screen is centred in a larger terminal; while the terminal is smaller
// than 80 by 25 it shows a notice instead, read_key() throws keys away and
// waits, and the screen comes back when the terminal is enlarged. Colours
// follow colors.h (NO_COLOR is honoured), keys follow key_table.h.
//
// When the input ends (the terminal hangs up, or the keyboard is a file that
// has been read to its end), read_key() returns the reject key at once and
// key_waiting() returns 0, so that the program leaves its screens and ends
// instead of waiting for ever.
//
// Closing the terminal (the destructor) gives the terminal back as it was.
// So does a program that ends through exit(), and one killed by SIGTERM,
// SIGHUP, SIGINT or SIGQUIT or crashing (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT): the handlers restore the terminal, then the signal takes its
// usual course.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "runtime/screen/terminal.h"

namespace dk {

struct CursesOptions {
  FILE* in = nullptr;   // keyboard; nullptr: stdin
  FILE* out = nullptr;  // screen; nullptr: stdout
  std::string term;     // terminal type; empty: $TERM
};

// Opens the terminal and clears the screen. Only one curses terminal can be
// open at a time. On failure (unknown terminal type, one already open)
// returns nullptr and sets *error (if given) to a readable text.
std::unique_ptr<Terminal> OpenCursesTerminal(const CursesOptions& options = {},
                                             std::string* error = nullptr);

}  // namespace dk
