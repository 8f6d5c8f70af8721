# Cross-compiles for 64-bit ARM Linux with Debian's cross compilers (package
# g++-aarch64-linux-gnu), against the target's glibc in the cross sysroot.
# The programs this build makes (tests, the tool) run on the build machine
# under qemu-user (cmake/aarch64/qemu_emulator.cmake).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(aarch64_triplet aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${aarch64_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${aarch64_triplet}-g++)

set(ZEBPROPS_AARCH64_SYSROOT /usr/${aarch64_triplet} CACHE PATH
    "Root of the aarch64 glibc the programs are linked against and run with")

# Headers and libraries of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH ${ZEBPROPS_AARCH64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
