# The counts of the run before removed, before ctest runs the suite in a
# coverage build (cmake -DBUILD=FOLDER -P coverage-zero.cmake).
file(GLOB_RECURSE counts ${BUILD}/*.gcda)
if(counts)
  file(REMOVE ${counts})
endif()
