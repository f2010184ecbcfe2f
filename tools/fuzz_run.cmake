# The fuzzer's run of a fuzz test, included by each test's script after it
# set FUZZER, WORK, SECONDS and `seeds` (a folder of seed inputs).
file(MAKE_DIRECTORY "${WORK}/corpus")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -artifact_prefix=${WORK}/ "${WORK}/corpus" "${seeds}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a fault (exit ${result}); the input is in ${WORK}")
endif()
