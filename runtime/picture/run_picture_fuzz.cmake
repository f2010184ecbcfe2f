# A short fuzz run of the picture decoders, as a test, from seed pictures
# made by make_picture_seeds.
#   cmake -DFUZZER=... -DSEEDER=... -DWORK=... -DSECONDS=... -P run_picture_fuzz.cmake
set(seeds "${WORK}/seeds")
file(MAKE_DIRECTORY "${seeds}")
execute_process(COMMAND "${SEEDER}" "${seeds}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "the seed pictures could not be made (exit ${made})")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../../tools/fuzz_run.cmake)
