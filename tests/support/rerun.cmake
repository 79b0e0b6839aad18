# Runs the whole-program tests (TESTS, a GoogleTest program) with FILTER,
# and runs the cases that failed once more, alone: under load, wine now and
# then starts a program that writes nothing at all and exits with status 1
# (seen about once in 12,000 starts with twelve at a time, never in 5,000
# one or four at a time).  A case passes only if it passes in one of the
# two runs; a fault of the programs fails both.
#   cmake -DTESTS=e2e_tests -DFILTER=gtest-filter -P rerun.cmake
execute_process(COMMAND ${TESTS} --gtest_filter=${FILTER} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(status EQUAL 0)
  return()
endif()
string(REGEX MATCHALL "\n\\[  FAILED  \\] [A-Za-z_][^ ,\n]*" failed "${out}")
list(TRANSFORM failed REPLACE "\n\\[  FAILED  \\] " "")
list(REMOVE_DUPLICATES failed)
if(failed STREQUAL "")
  message(FATAL_ERROR "${TESTS} failed (${status}) with no failed case named:\n${out}")
endif()
list(JOIN failed ":" again)
message("failed the first time, run again alone: ${again}")
execute_process(COMMAND ${TESTS} --gtest_filter=${again} OUTPUT_VARIABLE out2 ERROR_VARIABLE out2 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "failed twice:\n${out2}\nthe first run:\n${out}")
endif()
message("passed the second time; the first run:\n${out}")
