# No distribution ships GoogleTest built for MinGW-w64, so the Windows tests
# build it from the sources of Debian's googletest package, with the same
# compiler as the tests. It provides the same GTest::gtest_main target as
# find_package(GTest).
set(ZEBPROPS_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources for the Windows tests (Debian package googletest)")
if(NOT EXISTS ${ZEBPROPS_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR
        "The Windows tests need the GoogleTest sources (apt-get install googletest) "
        "at ZEBPROPS_GOOGLETEST_SOURCE=${ZEBPROPS_GOOGLETEST_SOURCE}.")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Windows' own synchronisation, not winpthreads.
if(WIN32)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${ZEBPROPS_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
endif()
