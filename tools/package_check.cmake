# Run by CPack after it wrote the package (CPACK_PACKAGE_FILES), and by the
# package test with -DPACKAGE=file: a package is refused unless it declares
# the libraries the programs link, carries stripped programs and stays small.
if(NOT CPACK_PACKAGE_FILES AND PACKAGE)
  set(CPACK_PACKAGE_FILES ${PACKAGE})
endif()
# Each library a program links, by the Debian package that holds it.
set(required_libraries libsqlite3-0 libncursesw6 libcairo2 libarchive13 libstdc++6)
set(max_bytes 10000000)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  execute_process(COMMAND dpkg-deb --field ${deb} Depends OUTPUT_VARIABLE depends
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${deb}: dpkg-deb cannot read the package (status ${status})")
  endif()
  # "libc6 (>= 2.34), libsqlite3-0 (>= 3.20.0)" as a list of package names.
  string(STRIP "${depends}" names)
  string(REGEX REPLACE " *\\([^)]*\\)" "" names "${names}")
  string(REGEX REPLACE " *[,|] *" ";" names "${names}")
  foreach(library IN LISTS required_libraries)
    if(NOT library IN_LIST names)
      message(FATAL_ERROR "${deb} does not depend on ${library} (Depends: '${depends}'). "
                          "Install dpkg-dev, which finds the libraries the programs link, "
                          "and make the package again.")
    endif()
  endforeach()
  file(SIZE ${deb} bytes)
  if(bytes GREATER max_bytes)
    message(FATAL_ERROR "${deb} is ${bytes} bytes, over ${max_bytes}: are the programs stripped?")
  endif()
endforeach()
