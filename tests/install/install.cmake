# cmake --install into a fresh prefix: the programs land in bin/, the
# manual pages in share/man/man1/, the licence in share/doc/seqscan/, the
# reading library in lib/ (static and shared) with its headers in include/seqscan/, its CMake
# package in lib/cmake/seqscan/ and its pkg-config file in lib/pkgconfig/,
# nothing else is installed, and the installed programs run.
#   -DLIBDIR=the build's CMAKE_INSTALL_LIBDIR -DCONFIG=its CMAKE_BUILD_TYPE, in lower case
#   -DVERSION=the project's version -DMAJOR=its major version
#   -DBUILD=build folder -DSOURCE=source folder -DWORK=scratch folder
#   -DEMULATOR, -DEXE as sample.cmake takes them; -DSEQCONV=seqconv when it is built
include(${CMAKE_CURRENT_LIST_DIR}/sample.cmake)
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
install_build(${prefix})

file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
set(gz "")
if(EXISTS ${prefix}/share/man/man1/seqcount.1.gz)
  set(gz ".gz")
endif()
set(cmakedir ${LIBDIR}/cmake/seqscan)
if(NOT CONFIG)
  set(CONFIG noconfig)
endif()
set(library include/seqscan/document.h include/seqscan/seqscan.h include/seqscan/export.h ${cmakedir}/seqscanConfig.cmake
            ${cmakedir}/seqscanConfigVersion.cmake ${cmakedir}/seqscanTargets-${CONFIG}.cmake
            ${cmakedir}/seqscanTargets.cmake ${LIBDIR}/libseqscan.a ${LIBDIR}/pkgconfig/seqscan.pc)
# The shared library: on an ELF system the file of the full version and
# the links of its soname and of its plain name; on Windows the DLL and
# its import library.
if(EXE STREQUAL ".exe")
  list(APPEND library bin/libseqscan.dll ${LIBDIR}/libseqscan.dll.a)
else()
  list(APPEND library ${LIBDIR}/libseqscan.so ${LIBDIR}/libseqscan.so.${MAJOR} ${LIBDIR}/libseqscan.so.${VERSION})
  file(READ_SYMLINK ${prefix}/${LIBDIR}/libseqscan.so.${MAJOR} soname_target)
  file(READ_SYMLINK ${prefix}/${LIBDIR}/libseqscan.so plain_target)
  if(NOT soname_target STREQUAL "libseqscan.so.${VERSION}" OR NOT plain_target STREQUAL "libseqscan.so.${MAJOR}")
    message(FATAL_ERROR "libseqscan.so.${MAJOR} -> ${soname_target}, libseqscan.so -> ${plain_target}")
  endif()
endif()
set(expected bin/seqcount bin/seqshow ${library} share/doc/seqscan/copyright share/man/man1/seqcount.1${gz}
             share/man/man1/seqshow.1${gz})
if(SEQCONV)  # built where the C library has iconv
  list(APPEND expected bin/seqconv share/man/man1/seqconv.1${gz})
endif()
if(EXE STREQUAL ".exe")  # Windows: the pages as text, and the licence
  set(expected bin/seqcount.exe bin/seqshow.exe doc/LICENSE.txt doc/seqcount.txt doc/seqshow.txt ${library})
endif()
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}\nexpected:  ${expected}")
endif()

run_sample(${prefix}/bin)
