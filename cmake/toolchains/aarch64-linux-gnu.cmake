# ARM64 Linux, built with Debian's cross compiler (g++-aarch64-linux-gnu)
# and run through qemu-user (qemu-aarch64) with the cross sysroot: ctest
# runs every test through the emulator, and the whole-program tests start
# the programs through it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(SEQSCAN_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${SEQSCAN_SYSROOT})
# The sysroot, and / for the libraries of this architecture that Debian
# installs beside the host's (libbenchmark-dev:arm64, for seqbench).
set(CMAKE_FIND_ROOT_PATH ${SEQSCAN_SYSROOT} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
