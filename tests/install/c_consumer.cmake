# The C interface against the installed shared library, as a user builds
# a C program: cmake --install into a fresh prefix, and the program of
# tests/install/c_consumer built with find_package(seqscan) (the target
# seqscan::shared), with the C compiler and `pkg-config --cflags --libs
# seqscan` and, where the build links statically, with `pkg-config
# --static` and -static.  Every build writes the events of each sample as
# the C++ program does, those of tests/install/consumer/expected/NAME.jsonl,
# the same fatal event for a file that cannot be opened, and ends a read
# where a callback asks.  The README's C program (examples/programs/names.c,
# which the README holds as it stands) lists the sample report.
#   -DBUILD=build folder -DSOURCE=source folder -DWORK=scratch folder
#   -DPKGCONFIG=pkg-config, when found -DGENERATOR=the build's CMake generator
#   -DCC=a C compiler -DCFLAGS, -DLDFLAGS=the build's own compiler and
#   linker flags (sanitizers, coverage), which its library needs
#   -DBUILD_TYPE=the build's CMAKE_BUILD_TYPE -DWERROR=ON when warnings are errors
#   -DLIBDIR=the build's CMAKE_INSTALL_LIBDIR -DFULLY_STATIC=ON when the build links with -static
include(${CMAKE_CURRENT_LIST_DIR}/sample.cmake)
if(NOT PKGCONFIG)
  message("SKIPPED: pkg-config is not installed")
  return()
endif()
if(NOT CC)
  message("SKIPPED: no C compiler")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
install_build(${prefix})

set(program ${SOURCE}/tests/install/c_consumer)
set(warnings -Wall -Wextra -Wpedantic -Wshadow)
if(WERROR)
  list(APPEND warnings -Werror)
endif()
separate_arguments(cflags UNIX_COMMAND "${CFLAGS}")
separate_arguments(ldflags UNIX_COMMAND "${LDFLAGS}")
# clang links the C++ part of the sanitizers' runtime, which the library
# needs, only when asked to for a C program, and the C++ runtime under it.
if(CFLAGS MATCHES "-fsanitize" AND CC MATCHES "clang")
  list(APPEND ldflags -fsanitize-link-c++-runtime -lstdc++)
endif()
list(JOIN ldflags " " ldflags_text)
set(ENV{GCOV_PREFIX} ${WORK}/gcov)

function(run_checked what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}")
  endif()
endfunction()

# (a) find_package(seqscan) and seqscan::shared, in a project of C alone.
list(JOIN warnings " " warning_flags)
run_checked("configuring the C program with find_package"
  ${CMAKE_COMMAND} -S ${program} -B ${WORK}/cmake -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix}
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_C_COMPILER=${CC} "-DCMAKE_C_FLAGS=${CFLAGS} ${warning_flags}"
  "-DCMAKE_EXE_LINKER_FLAGS=${ldflags_text}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run_checked("building the C program with find_package" ${CMAKE_COMMAND} --build ${WORK}/cmake)
set(builds ${WORK}/cmake/events_c)

# (b) the C compiler and pkg-config, the shared library found through the
# program's run path; (c) --static, linked statically.
file(GLOB_RECURSE pc_file ${prefix}/seqscan.pc)
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
set(ENV{PKG_CONFIG_LIBDIR} ${pc_dir})
function(pc_flags var)
  execute_process(COMMAND ${PKGCONFIG} ${ARGN} seqscan OUTPUT_VARIABLE flags RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pkg-config ${ARGN} seqscan failed (${status})")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${var} ${flags} PARENT_SCOPE)
endfunction()
pc_flags(shared_flags --cflags --libs)
file(MAKE_DIRECTORY ${WORK}/pkg-config)
set(rpath -Wl,-rpath,${prefix}/${LIBDIR})
run_checked("building the C program with pkg-config (${shared_flags})"
  ${CC} ${cflags} ${warnings} -std=c99 ${program}/main.c ${shared_flags} ${ldflags} ${rpath}
  -o ${WORK}/pkg-config/events_c)
list(APPEND builds ${WORK}/pkg-config/events_c)
if(FULLY_STATIC)
  pc_flags(static_flags --static --cflags --libs)
  run_checked("building the C program with pkg-config --static (${static_flags})"
    ${CC} ${cflags} ${warnings} -std=c99 -static ${program}/main.c ${static_flags} ${ldflags}
    -o ${WORK}/pkg-config/events_c-static)
  list(APPEND builds ${WORK}/pkg-config/events_c-static)
endif()

function(events program status out)
  execute_process(COMMAND ${program} ${ARGN} RESULT_VARIABLE got OUTPUT_FILE ${out} ERROR_VARIABLE messages)
  if(NOT got EQUAL status)
    message(FATAL_ERROR "${program} ${ARGN}: exit status ${got}, expected ${status}\n${messages}")
  endif()
endfunction()
function(same_file a b why)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${a} ${b} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${a} and ${b} differ: ${why}")
  endif()
endfunction()

set(expected ${SOURCE}/tests/install/consumer/expected)
foreach(build ${builds})
  get_filename_component(build_name ${build} DIRECTORY)
  get_filename_component(build_name ${build_name} NAME)
  get_filename_component(file_name ${build} NAME)
  set(tag ${build_name}.${file_name})
  foreach(name letter report formletter rulers)
    events(${build} 0 ${WORK}/${name}.${tag}.jsonl ${SOURCE}/examples/${name})
    same_file(${WORK}/${name}.${tag}.jsonl ${expected}/${name}.jsonl
              "${build}: the C interface's events of ${name} are not the C++ reader's")
  endforeach()
  events(${build} 1 ${WORK}/missing.jsonl ${WORK}/missing)
  file(READ ${WORK}/missing.jsonl text)
  if(NOT text STREQUAL "{\"type\":\"fatal\",\"offset\":0,\"message\":\"${WORK}/missing: can't open\"}\n")
    message(FATAL_ERROR "${build} on a missing file wrote:\n${text}")
  endif()
endforeach()

# A stop asked at the letter's first sequence: the events before it and
# that one, then the end, stopped (1), the bytes read through that sequence.
file(STRINGS ${expected}/letter.jsonl lines)
set(k 0)
foreach(line ${lines})
  math(EXPR k "${k} + 1")
  string(JSON type GET "${line}" type)
  if(type STREQUAL "sequence")
    string(JSON offset GET "${line}" offset)
    string(JSON size GET "${line}" size)
    break()
  endif()
endforeach()
math(EXPR through "${offset} + ${size}")
list(SUBLIST lines 0 ${k} before)
list(APPEND before "{\"type\":\"end\",\"status\":1,\"size\":${through}}")
list(JOIN before "\n" wanted)
events(${WORK}/cmake/events_c 0 ${WORK}/stopped.jsonl -s ${k} ${SOURCE}/examples/letter)
file(READ ${WORK}/stopped.jsonl got)
if(NOT got STREQUAL "${wanted}\n")
  message(FATAL_ERROR "stopped at event ${k} of the letter, the C program wrote:\n${got}\nexpected:\n${wanted}")
endif()

# The README's C program, as the README shows it, built with pkg-config.
file(READ ${SOURCE}/README.md readme)
file(READ ${SOURCE}/examples/programs/names.c names)
string(FIND "${readme}" "```c\n${names}```\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md does not hold examples/programs/names.c as it stands")
endif()
run_checked("building the README's C program"
  ${CC} ${cflags} ${warnings} -std=c99 ${SOURCE}/examples/programs/names.c ${shared_flags} ${ldflags} ${rpath}
  -o ${WORK}/names)
events(${WORK}/names 0 ${WORK}/names.report ${SOURCE}/examples/report)
same_file(${WORK}/names.report ${SOURCE}/examples/programs/names.report "the README's C program lists the report otherwise")
