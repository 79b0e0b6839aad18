# cmake --install into a fresh prefix: the programs land in bin/, the
# manual pages in share/man/man1/, the licence in share/doc/seqscan/,
# nothing else is installed, and the installed programs run.
#   -DBUILD=build folder -DSOURCE=source folder -DWORK=scratch folder
#   -DEMULATOR, -DEXE as sample.cmake takes them; -DSEQCONV=seqconv when it is built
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
set(expected bin/seqcount bin/seqshow share/doc/seqscan/copyright share/man/man1/seqcount.1${gz}
             share/man/man1/seqshow.1${gz})
if(SEQCONV)  # built where the C library has iconv
  set(expected bin/seqconv bin/seqcount bin/seqshow share/doc/seqscan/copyright share/man/man1/seqconv.1${gz}
               share/man/man1/seqcount.1${gz} share/man/man1/seqshow.1${gz})
endif()
if(EXE STREQUAL ".exe")  # Windows: the pages as text, and the licence
  set(expected bin/seqcount.exe bin/seqshow.exe doc/LICENSE.txt doc/seqcount.txt doc/seqshow.txt)
endif()
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}\nexpected:  ${expected}")
endif()

run_sample(${prefix}/bin)
