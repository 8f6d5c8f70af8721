# No distribution ships GoogleTest built for the cross targets (MinGW-w64,
# aarch64), so a cross build builds it from the sources of Debian's
# googletest package, with the same compiler as the tests. It provides the
# same GTest::gtest_main target as find_package(GTest).
set(ZEBPROPS_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources for cross builds (Debian package googletest)")
if(NOT EXISTS ${ZEBPROPS_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR
        "A cross build's tests need the GoogleTest sources (apt-get install googletest) "
        "at ZEBPROPS_GOOGLETEST_SOURCE=${ZEBPROPS_GOOGLETEST_SOURCE}.")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(WIN32)
    # Windows' own synchronisation, not winpthreads.
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${ZEBPROPS_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
endif()
# GoogleTest's own warnings are not this project's to fix: the aarch64
# g++ 12 warns (-Wrestrict, a false positive) inside its sources, and the
# presets' warnings-as-errors would stop the cross build there.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
