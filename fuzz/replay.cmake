# The fuzz targets' checks, built with the ordinary compiler and run by the
# ordinary test command on the inputs that once failed (regressions/TARGET/)
# and on the sample documents, with replay.cpp standing in for libFuzzer.
# Included from the top-level CMakeLists.txt when the tests are built and
# the fuzz preset is not in use (its build runs the same inputs itself).
# The harness serves the reads by wrapping the C library's read() when
# linked (--wrap=read) and catches the output in memory files: POSIX
# systems only, so a Windows build has no replay.
if(WIN32)
  return()
endif()
set(FUZZ_DIR ${PROJECT_SOURCE_DIR}/fuzz)
# target:source:library, as in fuzz/CMakeLists.txt
set(REPLAYED
    fields_fuzz:fields_fuzz:seqscan_count
    count_fuzz:count_fuzz:seqcount_core
    show_fuzz:show_fuzz:seqshow_core
    paths_count_fuzz:paths_fuzz:seqcount_core
    paths_show_fuzz:paths_fuzz:seqshow_core)
if(TARGET seqconv_core)
  list(APPEND REPLAYED conv_fuzz:conv_fuzz:seqconv_core)
endif()
file(GLOB samples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.src)
list(TRANSFORM samples REPLACE "\\.src$" "")
foreach(entry ${REPLAYED})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 target)
  list(GET entry 1 source)
  list(GET entry 2 library)
  add_executable(${target}_replay ${FUZZ_DIR}/${source}.cpp ${FUZZ_DIR}/harness.cpp ${FUZZ_DIR}/replay.cpp)
  target_include_directories(${target}_replay PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target}_replay PRIVATE ${library})
  # The harness serves the document's reads from memory (harness.h).
  target_link_options(${target}_replay PRIVATE -Wl,--wrap=read)
  file(GLOB inputs CONFIGURE_DEPENDS ${FUZZ_DIR}/regressions/${target}/*)
  add_test(NAME fuzz.${target}.replays_regressions_and_samples COMMAND ${target}_replay ${inputs} ${samples})
endforeach()
