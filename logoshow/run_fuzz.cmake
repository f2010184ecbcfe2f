# A short fuzz run of the PCX decoder, as a test. Seeds: the shared sample
# pictures when DK_SHARED_DATA holds them, else the project's own logos.
#   cmake -DFUZZER=... -DWORK=... -DLOGOS=... -DSECONDS=... -P run_fuzz.cmake
set(seeds "$ENV{DK_SHARED_DATA}/pcx")
if(NOT IS_DIRECTORY "${seeds}")
  set(seeds "${WORK}/logo_seeds")
  file(GLOB logos "${LOGOS}/*.PCX")
  if(NOT logos)
    message(FATAL_ERROR "no seed pictures: neither $DK_SHARED_DATA/pcx nor logo pictures in ${LOGOS}")
  endif()
  file(MAKE_DIRECTORY "${seeds}")
  file(COPY ${logos} DESTINATION "${seeds}")
endif()
message(STATUS "seeds: ${seeds}")
include(${CMAKE_CURRENT_LIST_DIR}/../tools/fuzz_run.cmake)
