# cpack -G DEB: the Debian package is built, its control fields are filled
# in, it holds the programs, the manual pages, the copyright file and the
# reading library (static and shared) under /usr, and the programs unpacked from it run.
#   -DBUILD=build folder -DSOURCE=source folder -DWORK=scratch folder
#   -DCPACK=cpack -DDPKGDEB=dpkg-deb -DVERSION=the project's version
#   -DARCH=the package's architecture, when the build names it (a cross build)
#   -DLIBDIR=the build's CMAKE_INSTALL_LIBDIR -DCONFIG=its CMAKE_BUILD_TYPE, in lower case
#   -DSEQCONV=seqconv when it is built
include(${CMAKE_CURRENT_LIST_DIR}/sample.cmake)
if(NOT DPKGDEB)
  message("SKIPPED: dpkg-deb is not installed")
  return()
endif()
make_package(DEB)
file(GLOB packages ${WORK}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages: ${packages}")
endif()

function(field name)
  execute_process(
    COMMAND ${DPKGDEB} --field ${packages} ${name}
    OUTPUT_VARIABLE value
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(value STREQUAL "")
    message(FATAL_ERROR "the package has no ${name} field")
  endif()
  set(${name} "${value}" PARENT_SCOPE)
endfunction()
# The programs may be static, but the shared library needs the C library.
set(fields Package Version Architecture Maintainer Section Priority Description Depends)
foreach(name ${fields})
  field(${name})
endforeach()
if(NOT Package STREQUAL "seqscan" OR NOT Version STREQUAL "${VERSION}")
  message(FATAL_ERROR "package ${Package} version ${Version}, expected seqscan ${VERSION}")
endif()
if(ARCH AND NOT Architecture STREQUAL ARCH)
  message(FATAL_ERROR "Architecture: ${Architecture}, expected ${ARCH}")
endif()
if(NOT Depends MATCHES "libc6")
  message(FATAL_ERROR "Depends: ${Depends} (no libc6)")
endif()
if(NOT Description MATCHES "\n .*seqcount.*seqshow")
  message(FATAL_ERROR "Description has no long description naming both programs:\n${Description}")
endif()

# Its files, and nothing else: the programs, their pages, the copyright
# file, and the reading library with its header, its CMake package and
# its pkg-config file.
execute_process(COMMAND ${DPKGDEB} --contents ${packages} OUTPUT_VARIABLE contents)
string(REGEX MATCHALL "\n-[^\n]* \\./usr/[^\n]*" lines "\n${contents}")
set(held "")
foreach(line ${lines})
  string(REGEX REPLACE ".* \\./(usr/.*)" "\\1" path "${line}")
  string(REGEX REPLACE "\\.gz$" "" path "${path}")
  list(APPEND held ${path})
endforeach()
list(SORT held)
if(NOT CONFIG)
  set(CONFIG noconfig)
endif()
set(cmakedir usr/${LIBDIR}/cmake/seqscan)
set(expected usr/bin/seqcount usr/bin/seqshow usr/include/seqscan/document.h usr/include/seqscan/seqscan.h usr/include/seqscan/export.h
             usr/${LIBDIR}/libseqscan.so.${VERSION} ${cmakedir}/seqscanConfig.cmake
             ${cmakedir}/seqscanConfigVersion.cmake ${cmakedir}/seqscanTargets-${CONFIG}.cmake
             ${cmakedir}/seqscanTargets.cmake usr/${LIBDIR}/libseqscan.a usr/${LIBDIR}/pkgconfig/seqscan.pc
             usr/share/doc/seqscan/copyright usr/share/man/man1/seqcount.1 usr/share/man/man1/seqshow.1)
if(SEQCONV)  # built where the C library has iconv
  list(APPEND expected usr/bin/seqconv usr/share/man/man1/seqconv.1)
endif()
list(SORT expected)
if(NOT held STREQUAL expected)
  message(FATAL_ERROR "the package holds: ${held}\nexpected:          ${expected}\n${contents}")
endif()

execute_process(COMMAND ${DPKGDEB} -x ${packages} ${WORK}/root RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed (${status})")
endif()
# The copyright file is in the machine-readable form, and grants the
# licence of the project's LICENSE.
file(READ ${WORK}/root/usr/share/doc/seqscan/copyright copyright)
if(NOT copyright MATCHES "^Format: [^\n]*copyright-format/1.0/\n" OR NOT copyright MATCHES "\nLicense: Expat\n"
   OR NOT copyright MATCHES "Permission is hereby granted, free of charge")
  message(FATAL_ERROR "usr/share/doc/seqscan/copyright is not the project's licence in the machine-readable form:\n${copyright}")
endif()
run_sample(${WORK}/root/usr/bin)
