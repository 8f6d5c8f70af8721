# Windows programs built here (tests, the tool) run under wine through the
# cross-compiling emulator, in a wine prefix under the build folder.
if(DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    return()  # the user chose an emulator of their own
endif()

find_program(ZEBPROPS_WINE NAMES wine wine64 PATHS /usr/lib/wine
    DOC "wine, to run the Windows programs of this build")
if(NOT ZEBPROPS_WINE)
    if(ZEBPROPS_BUILD_TESTS)
        message(FATAL_ERROR
            "The Windows tests run under wine, which is not installed "
            "(scripts/install-dependencies.sh windows installs it), or configure with "
            "-DZEBPROPS_BUILD_TESTS=OFF.")
    endif()
    return()
endif()

set(ZEBPROPS_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run_under_wine.sh)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # 32-bit programs need 32-bit wine (Debian's wine32:i386) in the prefix.
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR --32-bit)
endif()
list(APPEND CMAKE_CROSSCOMPILING_EMULATOR ${ZEBPROPS_WINE} ${ZEBPROPS_WINE_PREFIX})
