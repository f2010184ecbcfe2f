# Installation and the Debian package.
#
#   make install [PREFIX=/usr/local] [DESTDIR=...]   (cmake --install)
#   make package                                      (cpack: a .deb)
#
# The programs go to PREFIX/bin; their help files and logo pictures to
# PREFIX/share/dugout-keeper, where the programs look for them (see
# ProgramDataDirs in runtime/screen/help_file.h); a manual page per program,
# made from its --help text and compressed as Debian installs manual pages,
# to PREFIX/share/man/man1; the README, the manual's chapters (doc/) and the
# copyright file to PREFIX/share/doc/dugout-keeper, in the layout their links
# expect.
include(GNUInstallDirs)
set(DK_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/dugout-keeper)
set(DK_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/dugout-keeper)

install(FILES README.md BENCHMARKS.md DESTINATION ${DK_INSTALL_DOCDIR})
install(FILES COPYRIGHT DESTINATION ${DK_INSTALL_DOCDIR} RENAME copyright)
install(DIRECTORY doc/ DESTINATION ${DK_INSTALL_DOCDIR}/doc FILES_MATCHING PATTERN "*.md")
install(FILES logoshow/README.md DESTINATION ${DK_INSTALL_DOCDIR}/logoshow)

find_program(HELP2MAN help2man)
find_program(GZIP gzip)
set(DK_MAN_PAGES ON)
if(NOT HELP2MAN OR NOT GZIP)
  message(WARNING "help2man or gzip not found: the manual pages are not made")
  set(DK_MAN_PAGES OFF)
endif()

# dk_install_program(target [SUMMARY text]) installs a program with its
# manual page. SUMMARY gives the page's NAME line when the program's --help
# does not have its summary on the line after "Usage:".
function(dk_install_program target)
  cmake_parse_arguments(P "" "SUMMARY" "" ${ARGN})
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY DK_INSTALLED_PROGRAMS ${target})
  if(NOT DK_MAN_PAGES)
    return()
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
  # gzip -n: no name or time stamp inside, so the same page gives the same bytes.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DPROGRAM=$<TARGET_FILE:${target}>
            -DOUTPUT=${page} "-DSUMMARY=${P_SUMMARY}" -P ${PROJECT_SOURCE_DIR}/tools/man_page.cmake
    COMMAND ${GZIP} -9nf ${page}
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/tools/man_page.cmake
    COMMENT "Manual page of ${target}")
  add_custom_target(${target}_man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# dk_install_data(file...) installs help files and pictures where the
# programs find them.
function(dk_install_data)
  install(FILES ${ARGN} DESTINATION ${DK_INSTALL_DATADIR})
  foreach(file IN LISTS ARGN)
    get_filename_component(name ${file} NAME)
    set_property(GLOBAL APPEND PROPERTY DK_INSTALLED_DATA ${name})
  endforeach()
endfunction()

# The tests of the installed layout and of the Debian package, over every
# program and file installed above: to be called once they are all declared.
function(dk_install_test)
  get_property(programs GLOBAL PROPERTY DK_INSTALLED_PROGRAMS)
  get_property(data GLOBAL PROPERTY DK_INSTALLED_DATA)
  add_test(NAME InstallLayout.ProgramsHelpFilesLogosAndManualPages
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
                   -DSCRATCH=${CMAKE_BINARY_DIR}/install-test "-DPROGRAMS=${programs}"
                   "-DDATA=${data}" -P ${PROJECT_SOURCE_DIR}/tools/install_test.cmake)
  set_tests_properties(InstallLayout.ProgramsHelpFilesLogosAndManualPages
                       PROPERTIES LABELS install)
  add_test(NAME Package.DeclaresItsLibrariesStrippedAndSmall
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
                   -DSCRATCH=${CMAKE_BINARY_DIR}/package-test "-DPROGRAMS=${programs}"
                   -P ${PROJECT_SOURCE_DIR}/tools/package_test.cmake)
  set_tests_properties(Package.DeclaresItsLibrariesStrippedAndSmall PROPERTIES LABELS install)
endfunction()
