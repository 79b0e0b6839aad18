# Line and branch coverage of the library and the two programs, for the
# coverage preset.  Each run of ctest in the build folder starts the counts
# at zero (the pre-test command of CTestCustom.cmake removes the .gcda
# files of the run before), so that the figures are those of one run of
# the suite; the target `coverage` then prints them with gcovr and fails
# when they fall below the goal.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "SEQSCAN_COVERAGE needs GCC (gcov's counts), not ${CMAKE_CXX_COMPILER_ID}")
endif()
find_program(GCOVR gcovr REQUIRED)
set(SEQSCAN_COVERAGE_LINES 98 CACHE STRING "Least share of lines run, in percent")
set(SEQSCAN_COVERAGE_BRANCHES 95 CACHE STRING "Least share of branches taken, in percent")
# The converter's floor, held apart: the same goal as the rest.
set(SEQSCAN_COVERAGE_CONVERTER_LINES 98 CACHE STRING "Least share of seqconv's lines run, in percent")
set(SEQSCAN_COVERAGE_CONVERTER_BRANCHES 95 CACHE STRING "Least share of seqconv's branches taken, in percent")

# The code as the test preset builds it (no assertions), counted so that
# a branch of the sources is one branch of the figures:
#  - -Og: what the compiler knows (a row's columns, a format's
#    conversions, a constant of the build) decides nothing at run time, as
#    in the programs themselves, and is no branch.  (Without optimisation
#    every such test is a branch whose other way never runs.)
#  - every function one copy: -fno-inline, and for the reading rules of
#    reader.h, which are always inlined elsewhere, SEQSCAN_CALLED_RULES.  gcov
#    numbers the branches of every inlined copy of a line apart: a rule's
#    branch would count once for each row that reads its fields, taken
#    only where that row's test took it.  Called, a rule is one function
#    per byte source, and gcovr counts a template's branches once per
#    line: a branch is taken when any of its uses took it.
#  - the counts updated atomically (-fprofile-update=atomic): the reader's
#    tests read in many threads at once, and counts lost between them
#    would make gcov report branches taken a negative number of times.
add_compile_options(--coverage -fprofile-update=atomic -Og -fno-inline)
add_compile_definitions(NDEBUG SEQSCAN_CALLED_RULES)
add_link_options(--coverage)

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CTestCustom.cmake
     CONTENT "set(CTEST_CUSTOM_PRE_TEST \"\\\"${CMAKE_COMMAND}\\\" -DBUILD=${CMAKE_BINARY_DIR} -P \\\"${CMAKE_CURRENT_LIST_DIR}/coverage-zero.cmake\\\"\")\n")

# The library is compiled twice (seqscan_count, seqscan): gcovr reads
# both objects' counts of a source and reports the source once, a line run
# and a branch taken when either build ran or took it.  Only seqscan/,
# seqcount/ and seqshow/ are measured (seqconv/ apart, after them, with a
# floor of its own; the signal handler between GCOVR_EXCL_START and
# GCOVR_EXCL_STOP, whose run writes no counts), without the branches of lines that
# hold no code (a closing brace) and without exception edges (the way out
# of a call that throws).
#
# (A filter is a path from the working directory, the source folder.)
# The counts are gathered once (coverage.json), then printed twice: the
# lines of each source and the lines missed, then its branches and the
# lines with a branch not taken, with the totals of both; coverage/index.html
# shows each source with its counts.
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
set(counted ${CMAKE_BINARY_DIR}/coverage.json)
set(report ${GCOVR} --root ${PROJECT_SOURCE_DIR} --add-tracefile ${counted} --sort-percentage)
add_custom_target(coverage
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${counted} ${CMAKE_BINARY_DIR}/coverage
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/coverage
    COMMAND ${GCOVR} --root ${PROJECT_SOURCE_DIR}
            --filter seqscan/ --filter seqcount/ --filter seqshow/
            --exclude-unreachable-branches --exclude-throw-branches -j ${cores} --json ${counted}
            ${CMAKE_BINARY_DIR}
    COMMAND ${report}
    COMMAND ${report} --branches --txt --html-details ${CMAKE_BINARY_DIR}/coverage/index.html --print-summary
            --fail-under-line ${SEQSCAN_COVERAGE_LINES} --fail-under-branch ${SEQSCAN_COVERAGE_BRANCHES}
    # The converter's figures, printed apart and held to their own floor.
    COMMAND ${CMAKE_COMMAND} -E echo "seqconv/:"
    COMMAND ${GCOVR} --root ${PROJECT_SOURCE_DIR} --filter seqconv/ --exclude-unreachable-branches
            --exclude-throw-branches -j ${cores} --branches --print-summary
            --fail-under-line ${SEQSCAN_COVERAGE_CONVERTER_LINES}
            --fail-under-branch ${SEQSCAN_COVERAGE_CONVERTER_BRANCHES} ${CMAKE_BINARY_DIR}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Line and branch coverage of seqscan/, seqcount/, seqshow/ and seqconv/"
    VERBATIM USES_TERMINAL)
