# Makes the manual page of one program from its --help and --version text
# with help2man. The NAME line is the summary that --help gives on the line
# after "Usage:" (SUMMARY, when set, is used instead).
#   cmake -DHELP2MAN=... -DPROGRAM=... -DOUTPUT=... [-DSUMMARY=...] -P man_page.cmake
if(NOT SUMMARY)
  execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
  endif()
  string(REGEX MATCH "^[^\n]*\n([^\n]+)" line "${help}")
  string(REGEX REPLACE "\\.$" "" SUMMARY "${CMAKE_MATCH_1}")
  # A NAME line starts in small letters; the help's sentence in a capital.
  string(SUBSTRING "${SUMMARY}" 0 1 first)
  string(SUBSTRING "${SUMMARY}" 1 -1 rest)
  string(TOLOWER "${first}" first)
  set(SUMMARY "${first}${rest}")
endif()
if(SUMMARY STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help gives no summary on its second line")
endif()
execute_process(COMMAND ${HELP2MAN} --no-info --name=${SUMMARY} --output=${OUTPUT} ${PROGRAM}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}: ${status}")
endif()
