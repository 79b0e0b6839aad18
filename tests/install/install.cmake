# cmake --install into a fresh prefix: both programs land in bin/, the
# manual pages in share/man/man1/, the licence in share/doc/seqscan/,
# nothing else is installed, and the installed programs run.
#   -DBUILD=build folder -DSOURCE=source folder -DWORK=scratch folder
#   [-DEXE=the programs' suffix (.exe)] [-DEMULATOR=what runs them]
include(${CMAKE_CURRENT_LIST_DIR}/sample.cmake)
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE messages)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${messages}")
endif()

file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
set(gz "")
if(EXISTS ${prefix}/share/man/man1/seqcount.1.gz)
  set(gz ".gz")
endif()
set(expected bin/seqcount${EXE} bin/seqshow${EXE} share/doc/seqscan/copyright share/man/man1/seqcount.1${gz}
             share/man/man1/seqshow.1${gz})
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}\nexpected:  ${expected}")
endif()

run_sample(${prefix}/bin)
