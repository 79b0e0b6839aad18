# The README's Python program (examples/programs/words.py, which the
# README holds as it stands), through ctypes over the installed shared
# library with Debian's python3 and nothing but its standard library: the
# letter's sequences and words, as examples/programs/words.letter holds
# them, and a file that cannot be opened, its message and exit status 1.
#   -DBUILD=build folder -DSOURCE=source folder -DWORK=scratch folder
#   -DPYTHON=python3 -DLIBDIR=the build's CMAKE_INSTALL_LIBDIR -DMAJOR=the major version
#   -DSANITIZED=ON when the library is built with the sanitizers, whose
#   runtime a Python interpreter does not load
include(${CMAKE_CURRENT_LIST_DIR}/sample.cmake)
if(NOT EXISTS "${PYTHON}")
  message("SKIPPED: ${PYTHON} is not installed")
  return()
endif()
if(SANITIZED)
  message("SKIPPED: a sanitized library does not load into ${PYTHON}")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
install_build(${prefix})
set(ENV{GCOV_PREFIX} ${WORK}/gcov)

set(words ${SOURCE}/examples/programs/words.py)
file(READ ${SOURCE}/README.md readme)
file(READ ${words} text)
string(FIND "${readme}" "```python\n${text}```\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md does not hold examples/programs/words.py as it stands")
endif()

set(library ${prefix}/${LIBDIR}/libseqscan.so.${MAJOR})
execute_process(COMMAND ${PYTHON} -I ${words} ${SOURCE}/examples/letter ${library} RESULT_VARIABLE status
                OUTPUT_FILE ${WORK}/words.letter ERROR_VARIABLE messages)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PYTHON} ${words} examples/letter: exit status ${status}\n${messages}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/words.letter
                        ${SOURCE}/examples/programs/words.letter RESULT_VARIABLE differ)
if(differ)
  file(READ ${WORK}/words.letter got)
  message(FATAL_ERROR "${words} on the letter wrote otherwise than examples/programs/words.letter:\n${got}")
endif()

# The library found by its soname, through LD_LIBRARY_PATH, as a user
# without a path argument runs it; a file that cannot be opened.
set(ENV{LD_LIBRARY_PATH} ${prefix}/${LIBDIR})
execute_process(COMMAND ${PYTHON} -I ${words} ${WORK}/missing RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE messages)
if(NOT status EQUAL 1 OR NOT messages STREQUAL "${WORK}/missing: can't open\n"
   OR NOT out STREQUAL "0 words, 0 bytes\n")
  message(FATAL_ERROR "${words} on a missing file: exit status ${status}\n${out}${messages}")
endif()
