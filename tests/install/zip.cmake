# cpack -G ZIP, for Windows: one .zip named for the version, whose one
# folder holds both programs in bin\ and the manual pages as text with
# the licence in doc\, and nothing else; the pages are plain text with
# CR LF line ends, and the programs unpacked from it run.
#   -DBUILD=build folder -DSOURCE=source folder -DWORK=scratch folder
#   -DCPACK=cpack -DVERSION=the project's version -DEMULATOR as sample.cmake takes it
include(${CMAKE_CURRENT_LIST_DIR}/sample.cmake)
set(EXE .exe)
make_package(ZIP)
file(MAKE_DIRECTORY ${WORK}/root)
file(GLOB zips RELATIVE ${WORK} ${WORK}/*.zip)
if(NOT zips STREQUAL "seqscan-${VERSION}-win64.zip")
  message(FATAL_ERROR "cpack made ${zips}, expected seqscan-${VERSION}-win64.zip")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${WORK}/${zips} WORKING_DIRECTORY ${WORK}/root
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the .zip does not unpack (${status})")
endif()
set(top ${WORK}/root/seqscan-${VERSION}-win64)
file(GLOB_RECURSE held RELATIVE ${top} ${WORK}/root/*)
list(SORT held)
set(expected bin/seqcount.exe bin/seqshow.exe doc/LICENSE.txt doc/seqcount.txt doc/seqshow.txt)
if(NOT held STREQUAL expected)
  message(FATAL_ERROR "the .zip holds: ${held}\nexpected:      ${expected}")
endif()
foreach(page seqcount seqshow)
  # The bytes as pairs of hex digits, each followed by a blank: no
  # backspace (overstriking) or escape (a terminal's colours), and no line
  # feed left once every CR LF is taken out.
  file(READ ${top}/doc/${page}.txt text HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${text}")
  string(REPLACE "0d 0a " "" bytes " ${bytes}")
  if(bytes MATCHES " (08|1b|0a) ")
    message(FATAL_ERROR "doc/${page}.txt is no plain text with CR LF line ends")
  endif()
  file(READ ${top}/doc/${page}.txt text)  # read as text, CR LF reads as a line feed
  if(NOT text MATCHES "NAME\n +${page} +- ")
    message(FATAL_ERROR "doc/${page}.txt does not read as the ${page} manual page")
  endif()
endforeach()
run_sample(${top}/bin)
