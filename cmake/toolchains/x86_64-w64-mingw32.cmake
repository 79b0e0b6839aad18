# Windows x86-64, built with Debian's MinGW-w64 cross compiler
# (g++-mingw-w64-x86-64-posix) and run through wine (Debian's wine64):
# ctest runs every test through cmake/wine-run, and the whole-program
# tests start the programs through it.  The programs are linked statically,
# so that they need no DLL of the compiler's beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(SEQSCAN_SYSROOT /usr/x86_64-w64-mingw32)
# The tests and tools as well as the programs: a test run under wine finds
# no DLL of the C++ runtime.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
get_filename_component(SEQSCAN_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../wine-run ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SEQSCAN_WINE_RUN} --prefix=${CMAKE_BINARY_DIR}/wine)
set(CMAKE_FIND_ROOT_PATH ${SEQSCAN_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
