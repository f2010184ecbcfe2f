# Installs the build into a scratch DESTDIR and checks the layout the
# programs rely on: every program answers --version and --help from
# PREFIX/bin, its help files and logo pictures are in PREFIX/share/
# dugout-keeper (kInstalledDataDir from the programs' folder), and each has a
# compressed manual page.
#   cmake -DBUILD=... -DSCRATCH=... -DPROGRAMS=a;b -DDATA=x;y -P install_test.cmake
file(REMOVE_RECURSE ${SCRATCH})
set(prefix /opt/dugout)
set(ENV{DESTDIR} ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed: ${status}")
endif()
set(root ${SCRATCH}${prefix})
foreach(program IN LISTS PROGRAMS)
  foreach(option --version --help)
    execute_process(COMMAND ${root}/bin/${program} ${option} RESULT_VARIABLE status
                    OUTPUT_VARIABLE out)
    if(NOT status EQUAL 0 OR out STREQUAL "")
      message(FATAL_ERROR "${program} ${option}: status ${status}, output '${out}'")
    endif()
  endforeach()
  if(NOT out MATCHES "^Usage: ${program}")
    message(FATAL_ERROR "${program} --help does not start with its usage: ${out}")
  endif()
  set(page ${root}/share/man/man1/${program}.1.gz)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "no manual page ${program}.1.gz")
  endif()
  # A page man can read: gzip data whose text starts as help2man writes it.
  execute_process(COMMAND gzip -dc ${page} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT text MATCHES "\\.TH ")
    message(FATAL_ERROR "${program}.1.gz is no readable manual page: status ${status}")
  endif()
endforeach()
foreach(file IN LISTS DATA)
  if(NOT EXISTS ${root}/share/dugout-keeper/${file})
    message(FATAL_ERROR "${file} is not installed in share/dugout-keeper")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
