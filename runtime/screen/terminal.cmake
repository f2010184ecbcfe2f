# The terminal layer of dk_screen: the virtual terminal for tests, the curses
# terminal for people, the key table, the colours and the PC character set.
# Curses is linked privately: only curses_terminal.cc includes it.

pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
target_sources(dk_screen PRIVATE cp437.cc colors.cc key_table.cc curses_terminal.cc)
target_link_libraries(dk_screen PRIVATE PkgConfig::NCURSESW)

dk_test(terminal_test cp437_test.cc colors_test.cc key_table_test.cc virtual_terminal_test.cc
        curses_terminal_test.cc LIBS dk_screen SANITIZE)

if(DK_BENCH)
  find_package(benchmark REQUIRED)
  add_executable(screen_bench screen_bench.cc)
  target_link_libraries(screen_bench PRIVATE dk_screen dk_bench_main)
endif()
