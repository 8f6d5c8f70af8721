# aarch64 programs built here (tests, the tool) run under qemu-user through
# the cross-compiling emulator, with the cross sysroot as the root in which
# the loader and the libraries are found.
if(DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    return()  # the user runs them some other way (real hardware, a runner of their own)
endif()

find_program(ZEBPROPS_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static
    DOC "qemu-user's aarch64 emulator, to run the programs of this build")
if(NOT ZEBPROPS_QEMU_AARCH64)
    if(ZEBPROPS_BUILD_TESTS)
        message(FATAL_ERROR
            "The aarch64 tests run under qemu-user, which is not installed "
            "(scripts/install-dependencies.sh linux-aarch64 installs it), or configure with "
            "-DZEBPROPS_BUILD_TESTS=OFF.")
    endif()
    return()
endif()

# The root is the toolchain's (cmake/toolchains/aarch64-linux-gnu.cmake),
# the one the programs were linked against.
if(NOT ZEBPROPS_AARCH64_SYSROOT)
    message(FATAL_ERROR "ZEBPROPS_AARCH64_SYSROOT names the aarch64 root that qemu-user runs "
                        "the programs in; configure with the linux-aarch64 preset, whose "
                        "toolchain sets it, or give it with -DZEBPROPS_AARCH64_SYSROOT=PATH.")
endif()

# The CPU is the ARMv8.0-A baseline the compiler targets by default, so an
# instruction of a later architecture version in any program faults instead
# of passing unseen.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${ZEBPROPS_QEMU_AARCH64} -cpu cortex-a53 -L ${ZEBPROPS_AARCH64_SYSROOT})

# User-mode emulation passes most system calls through, but not all of them:
# the tests that need the others are not registered under it.
set(ZEBPROPS_UNDER_USER_MODE_EMULATION ON)
