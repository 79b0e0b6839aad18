# The reading library for other programs: cmake --install into a fresh
# prefix, which is then moved (the package and the .pc find the prefix
# from their own place), and the program of tests/install/consumer built
# against it, as a user builds it: with find_package(seqscan) (the static
# library), with the compiler and `pkg-config --cflags --libs seqscan`
# (the shared one) and, where the build links statically, with
# `pkg-config --static` and -static.  Every build
# write the same events of each sample, those of
# tests/install/consumer/expected/NAME.jsonl, and the same fatal event for
# a file that cannot be opened; with seqconv in the build, its JSON Lines
# hold the same events too.
#   -DBUILD=build folder -DSOURCE=source folder -DWORK=scratch folder
#   -DPKGCONFIG=pkg-config, when found -DGENERATOR=the build's CMake generator
#   -DCXX=the build's C++ compiler -DCXXFLAGS, -DLDFLAGS=the build's own
#   compiler and linker flags (sanitizers, coverage), which its library needs
#   -DBUILD_TYPE=the build's CMAKE_BUILD_TYPE -DWERROR=ON when warnings are errors
#   -DVERSION=the project's version -DMAJOR=its major version -DSEQCONV=seqconv, when the build has it
#   -DLIBDIR=the build's CMAKE_INSTALL_LIBDIR -DREADELF=readelf, when found
#   -DFULLY_STATIC=ON when the build links programs with -static
include(${CMAKE_CURRENT_LIST_DIR}/sample.cmake)
if(NOT PKGCONFIG)
  message("SKIPPED: pkg-config is not installed")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
install_build(${WORK}/staged)
# No file of the package names where it was installed, nor the build's
# folders: the prefix is moved before anything is built against it.
file(GLOB_RECURSE package_files ${WORK}/staged/*.cmake ${WORK}/staged/*.pc)
if(NOT package_files)
  message(FATAL_ERROR "no CMake package or .pc file installed")
endif()
foreach(path ${package_files})
  file(READ ${path} text)
  foreach(folder ${WORK}/staged ${BUILD} ${SOURCE})
    string(FIND "${text}" "${folder}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${path} names ${folder}: the installed tree cannot be moved")
    endif()
  endforeach()
endforeach()
set(prefix ${WORK}/prefix)
file(RENAME ${WORK}/staged ${prefix})

set(consumer ${SOURCE}/tests/install/consumer)
set(warnings -Wall -Wextra -Wpedantic -Wshadow)
if(WERROR)
  list(APPEND warnings -Werror)
endif()
separate_arguments(cxxflags UNIX_COMMAND "${CXXFLAGS}")
separate_arguments(ldflags UNIX_COMMAND "${LDFLAGS}")
# A run of a program linked with --coverage (the coverage preset) writes
# the library's counts under WORK, apart from the suite's own.
set(ENV{GCOV_PREFIX} ${WORK}/gcov)

function(run_checked what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}")
  endif()
endfunction()

# (a) find_package(seqscan) with the prefix in CMAKE_PREFIX_PATH.
list(JOIN warnings " " warning_flags)
run_checked("configuring the consumer with find_package"
  ${CMAKE_COMMAND} -S ${consumer} -B ${WORK}/cmake -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix}
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXXFLAGS} ${warning_flags}"
  "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
file(STRINGS ${WORK}/cmake/CMakeCache.txt found REGEX "^seqscan_DIR:")
if(NOT found MATCHES "=${prefix}/")
  message(FATAL_ERROR "find_package(seqscan) did not find the installed package: ${found}")
endif()
run_checked("building the consumer with find_package" ${CMAKE_COMMAND} --build ${WORK}/cmake)
set(with_cmake ${WORK}/cmake/events)

# (b) the compiler and pkg-config, which finds only the prefix's .pc.
file(GLOB_RECURSE pc_file ${prefix}/seqscan.pc)
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
set(ENV{PKG_CONFIG_LIBDIR} ${pc_dir})
execute_process(COMMAND ${PKGCONFIG} --modversion seqscan OUTPUT_VARIABLE pc_version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT pc_version STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config --modversion seqscan: '${pc_version}', expected ${VERSION}")
endif()
execute_process(COMMAND ${PKGCONFIG} --cflags --libs seqscan OUTPUT_VARIABLE pc_flags RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config --cflags --libs seqscan failed (${status})")
endif()
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
file(MAKE_DIRECTORY ${WORK}/pkg-config)
set(with_pkg_config ${WORK}/pkg-config/events)
# pkg-config links the shared library, which the program finds through
# its run path.
run_checked("building the consumer with pkg-config (${pc_flags})"
  ${CXX} ${cxxflags} ${warnings} -std=c++17 ${consumer}/main.cpp ${pc_flags} ${ldflags}
  -Wl,-rpath,${prefix}/${LIBDIR} -o ${with_pkg_config})
execute_process(COMMAND ${READELF} -d ${with_pkg_config} OUTPUT_VARIABLE dynamic)
if(READELF AND NOT dynamic MATCHES "NEEDED[^\n]*libseqscan\\.so\\.${MAJOR}]")
  message(FATAL_ERROR "the consumer built with pkg-config does not need libseqscan.so.${MAJOR}:\n${dynamic}")
endif()
set(builds ${with_cmake} ${with_pkg_config})
# With --static, and linked statically (where the build can link so), it
# holds the static library and needs no library at all.
if(FULLY_STATIC)
  execute_process(COMMAND ${PKGCONFIG} --static --cflags --libs seqscan OUTPUT_VARIABLE static_flags
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(static_flags UNIX_COMMAND "${static_flags}")
  set(with_static ${WORK}/pkg-config/events-static)
  run_checked("building the consumer with pkg-config --static (${static_flags})"
    ${CXX} ${cxxflags} ${warnings} -std=c++17 -static ${consumer}/main.cpp ${static_flags} ${ldflags} -o ${with_static})
  list(APPEND builds ${with_static})
endif()

# What each build writes, in OUT; its exit status must be STATUS.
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

set(samples letter report formletter rulers)
set(all "")
foreach(name ${samples})
  events(${with_cmake} 0 ${WORK}/${name}.cmake.jsonl ${SOURCE}/examples/${name})
  same_file(${WORK}/${name}.cmake.jsonl ${consumer}/expected/${name}.jsonl "the events of ${name} are not those expected")
  foreach(program ${builds})
    get_filename_component(build_name ${program} NAME)
    events(${program} 0 ${WORK}/${name}.${build_name}.jsonl ${SOURCE}/examples/${name})
    same_file(${WORK}/${name}.cmake.jsonl ${WORK}/${name}.${build_name}.jsonl "the builds see ${name} apart")
  endforeach()
  file(READ ${consumer}/expected/${name}.jsonl text)
  string(APPEND all "${text}")
endforeach()
# Several documents in one run: each read afresh, one after another.
file(WRITE ${WORK}/expected-all.jsonl "${all}")
list(TRANSFORM samples PREPEND ${SOURCE}/examples/ OUTPUT_VARIABLE paths)
events(${with_cmake} 0 ${WORK}/all.jsonl ${paths})
same_file(${WORK}/all.jsonl ${WORK}/expected-all.jsonl "the samples read in one run are not those read apart")
# A file that cannot be opened is the one fatal event, and exit status 1.
foreach(program ${builds})
  events(${program} 1 ${WORK}/missing.jsonl ${WORK}/missing)
  file(READ ${WORK}/missing.jsonl text)
  if(NOT text STREQUAL "{\"type\":\"fatal\",\"offset\":0,\"message\":\"${WORK}/missing: can't open\"}\n")
    message(FATAL_ERROR "${program} on a missing file wrote:\n${text}")
  endif()
endforeach()

if(NOT SEQCONV)
  return()
endif()
# seqconv --to jsonl writes the same events between its document line and
# its end line, its sequences with their roles and fields too; its text
# runs do not say where they stand (in the history header, in which
# block), so the consumer's are compared without those two keys.  Its
# strings may be escaped otherwise (short escapes, UTF-8 where the
# consumer writes \u00XX), so each line is compared as JSON, its keys in
# the same order.
function(read_lines path var)
  file(READ ${path} text)
  set(n 0)
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      string(LENGTH "${text}" end)
    endif()
    string(SUBSTRING "${text}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${text}" ${next} -1 text)
    set(${var}_${n} "${line}" PARENT_SCOPE)
    math(EXPR n "${n} + 1")
  endwhile()
  set(${var}_count ${n} PARENT_SCOPE)
endfunction()
# The keys of a line in their order (CMake's JSON reader sorts them), the
# fields' and a date's among them: a quote after "{" or "," stands outside
# any string, where every quote is escaped.
function(keys_of line out)
  string(REGEX MATCHALL "[{,]\"[a-z0-9_]+\":" keys "${line}")
  list(JOIN keys " " keys)
  set(${out} "${keys}" PARENT_SCOPE)
endfunction()
foreach(name ${samples})
  events(${SEQCONV} 0 ${WORK}/${name}.seqconv.jsonl --to jsonl ${SOURCE}/examples/${name})
  read_lines(${WORK}/${name}.seqconv.jsonl conv)
  read_lines(${consumer}/expected/${name}.jsonl mine)
  math(EXPR events_count "${conv_count} - 2")
  if(NOT events_count EQUAL mine_count)
    message(FATAL_ERROR "seqconv --to jsonl ${name}: ${conv_count} lines, expected ${mine_count} events and two more")
  endif()
  math(EXPR last "${conv_count} - 1")
  string(JSON first_type ERROR_VARIABLE error GET "${conv_0}" type)
  string(JSON last_type ERROR_VARIABLE error GET "${conv_${last}}" type)
  if(NOT first_type STREQUAL "document" OR NOT last_type STREQUAL "end")
    message(FATAL_ERROR "seqconv --to jsonl ${name}: not a document line first and an end line last")
  endif()
  math(EXPR last_event "${mine_count} - 1")
  foreach(k RANGE ${last_event})
    math(EXPR c "${k} + 1")
    string(REGEX REPLACE ",\"in_history\":(true|false),\"block\":-?[0-9]+}$" "}" a "${mine_${k}}")
    set(b "${conv_${c}}")
    string(JSON equal ERROR_VARIABLE error EQUAL "${a}" "${b}")
    if(NOT error STREQUAL "NOTFOUND" OR NOT equal)
      message(FATAL_ERROR "seqconv --to jsonl ${name}, line ${c}:\n${b}\nexpected the event\n${a}\n${error}")
    endif()
    keys_of("${a}" a_keys)
    keys_of("${b}" b_keys)
    if(NOT a_keys STREQUAL b_keys)
      message(FATAL_ERROR "seqconv --to jsonl ${name}, line ${c}: keys ${b_keys}, expected ${a_keys}")
    endif()
  endforeach()
endforeach()
