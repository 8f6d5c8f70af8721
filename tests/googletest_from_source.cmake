# No distribution ships GoogleTest built for the cross targets (MinGW-w64,
# aarch64), so a cross build builds it from the sources of Debian's
# googletest package, with the same compiler as the tests. It provides the
# same GTest::gtest_main target as find_package(GTest).
if(NOT EXISTS ${ZEBPROPS_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR
        "A cross build's tests need the GoogleTest sources (scripts/install-dependencies.sh installs them) "
        "at ZEBPROPS_GOOGLETEST_SOURCE=${ZEBPROPS_GOOGLETEST_SOURCE}.")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(WIN32)
    # Windows' own synchronisation, not winpthreads.
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${ZEBPROPS_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its sources are not ours to keep free of warnings (GCC 12 warns inside
# gtest.cc for aarch64): the presets' warnings-as-errors stop at our code.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
endif()
