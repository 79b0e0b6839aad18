# The programs as built for this system, run as a user runs them (through
# EMULATOR when it is set: qemu, wine), on the sample documents and on
# named files that cannot be read; standard output, standard error and the
# exit status are compared byte for byte with what every system must give.
#   cmake -DSEQCOUNT=... -DSEQSHOW=... [-DEMULATOR=...] -DSOURCE=<source folder>
#         -DWORK=<folder> -DCASE=sample -DSAMPLE=<name> -P check.cmake
#   ... -DCASE=missing|directory|unreadable -P check.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/empty "")
set(failed OFF)

# Runs PROGRAM with ARGS in DIR, standard input from INPUT (else an empty
# file); sets <name>_out, <name>_err and <name>_status, and keeps what it
# wrote in WORK/<name>.out and WORK/<name>.err.
function(run name)
  cmake_parse_arguments(PARSE_ARGV 1 r "" "PROGRAM;DIR;INPUT" "ARGS")
  if(NOT r_INPUT)
    set(r_INPUT ${WORK}/empty)
  endif()
  execute_process(COMMAND ${EMULATOR} ${r_PROGRAM} ${r_ARGS}
                  WORKING_DIRECTORY ${r_DIR}
                  INPUT_FILE ${r_INPUT}
                  OUTPUT_FILE ${WORK}/${name}.out
                  ERROR_FILE ${WORK}/${name}.err
                  RESULT_VARIABLE status)
  # Read as hexadecimal digits: a text read drops the CR of CR LF.
  file(READ ${WORK}/${name}.out out HEX)
  file(READ ${WORK}/${name}.err err HEX)
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_err "${err}" PARENT_SCOPE)
  set(${name}_status "${status}" PARENT_SCOPE)
endfunction()

# One stream (in hexadecimal digits, from run) held against the bytes it
# must be.
function(expect what got want)
  string(HEX "${want}" want)
  if(NOT got STREQUAL want)
    message(SEND_ERROR "${what}, in hexadecimal:\n  got  ${got}\n  want ${want}")
    set(failed ON PARENT_SCOPE)
  endif()
endfunction()

function(expectstatus what got want)
  if(NOT got STREQUAL want)
    message(SEND_ERROR "${what}: exit status ${got}, not ${want}")
    set(failed ON PARENT_SCOPE)
  endif()
endfunction()

function(expectfile what got want)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${got} ${want} RESULT_VARIABLE differ)
  if(differ)
    message(SEND_ERROR "${what}: ${got} is not ${want}")
    set(failed ON PARENT_SCOPE)
  endif()
endfunction()

string(ASCII 7 bell)
set(signon "Vellumet word count program\r\n\r\n")
set(good "good:\r\n  Lines:            1\r\n  Words:            2\r\n  Characters:       8\r\n")
# The fatal message: a bell, a blank line, the text, a blank line.
function(fatal out text)
  set(${out} "${bell}\r\n\r\n${text}\r\n" PARENT_SCOPE)
endfunction()

# One seqcount run in WORK on the file "good" and others: its output, its
# message and its exit status.
function(countcase what out message status)
  run(c PROGRAM ${SEQCOUNT} DIR ${WORK} ARGS ${ARGN})
  expect("${what}, standard output" "${c_out}" "${out}")
  expect("${what}, standard error" "${c_err}" "${message}")
  expectstatus("${what}" "${c_status}" "${status}")
  if(failed)
    set(failed ON PARENT_SCOPE)
  endif()
endfunction()

file(WRITE ${WORK}/good "one two\n")

if(CASE STREQUAL "sample")
  # Listed from standard input; counted by name, as typed in the source
  # folder, which the kept count repeats.
  set(doc ${SOURCE}/examples/${SAMPLE})
  run(show PROGRAM ${SEQSHOW} DIR ${WORK} INPUT ${doc})
  expectfile("seqshow < ${SAMPLE}" ${WORK}/show.out ${doc}.show)
  expect("seqshow < ${SAMPLE}, standard error" "${show_err}" "")
  expectstatus("seqshow < ${SAMPLE}" "${show_status}" 0)
  run(count PROGRAM ${SEQCOUNT} DIR ${SOURCE} ARGS examples/${SAMPLE})
  expectfile("seqcount examples/${SAMPLE}" ${WORK}/count.out ${doc}.count)
  expect("seqcount examples/${SAMPLE}, standard error" "${count_err}" "")
  expectstatus("seqcount examples/${SAMPLE}" "${count_status}" 0)
elseif(CASE STREQUAL "missing")
  fatal(message "no such file: can't open\r\n")
  countcase("a missing file after a good one" "${signon}${good}" "${message}" 1 good "no such file")
  fatal(message "./gone: can't open\r\n")
  countcase("a missing file first" "${signon}" "${message}" 1 ./gone good)
elseif(CASE STREQUAL "directory")
  file(MAKE_DIRECTORY ${WORK}/folder)
  fatal(message "folder/: can't open\r\n")
  countcase("a folder, named with a slash" "${signon}${good}" "${message}" 1 good folder/)
  fatal(message "./folder: can't open\r\n")
  countcase("a folder, named plainly" "${signon}${good}" "${message}" 1 good ./folder)
elseif(CASE STREQUAL "unreadable")
  file(WRITE ${WORK}/locked "secret\n")
  # Where there is no chmod, or permissions do not stop this user (root,
  # and a program that wine runs for root), the case cannot be made.
  execute_process(COMMAND chmod 0 ${WORK}/locked RESULT_VARIABLE nochmod OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${WORK}/locked RESULT_VARIABLE unreadable OUTPUT_QUIET
                  ERROR_QUIET)
  if(nochmod OR NOT unreadable)
    message("SKIPPED: this user reads a file that nobody may read")
    return()
  endif()
  fatal(message "locked: can't open\r\n")
  countcase("a file nobody may read" "${signon}${good}" "${message}" 1 good locked good)
else()
  message(FATAL_ERROR "CASE is sample, missing, directory or unreadable, not '${CASE}'")
endif()

if(failed)
  message(FATAL_ERROR "the programs did not give what they must")
endif()
