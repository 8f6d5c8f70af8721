# Every switch of the build, with its help text (`cmake -LH` lists them).
# Included first, right after project().
#
# A project that adds zebprops with add_subdirectory() gets the library and
# zebprops::zebprops, and nothing else: no tool, no host layer, no install
# rules, no tests or examples, and none of what they need (GoogleTest, a
# Fortran compiler, Python). Each shipped thing has an option of its own,
# on by default only when zebprops is the top-level project. Benchmarks and
# fuzz targets need Google Benchmark and clang's libFuzzer; the presets
# that build them turn them on. Warnings are errors in the project's own
# presets (CMAKE_COMPILE_WARNING_AS_ERROR), never by a target's options.
include(CMakeDependentOption)

# What is built and shipped. ZEBPROPS_LIBRARY_ONLY turns off at once all
# that needs more than a C++ compiler (install rules and packages, the
# bindings, tests, examples, benchmarks), leaving the library and, unless
# ZEBPROPS_BUILD_TOOLS is off, the tool: the sample preset, the fuzz
# preset and the WebAssembly build's native reference build use it. Turned
# off again, each of those options has the value it had before.
option(ZEBPROPS_LIBRARY_ONLY
    "Build the library and the tool alone: no install rules, bindings, tests, examples or benchmarks"
    OFF)
option(ZEBPROPS_BUILD_TOOLS "Build the zebprops host tool and its manual page"
    ${PROJECT_IS_TOP_LEVEL})
macro(zebprops_shipped_option name help default)
    cmake_dependent_option(${name} "${help}" ${default} "NOT ZEBPROPS_LIBRARY_ONLY" OFF)
endmacro()
zebprops_shipped_option(ZEBPROPS_INSTALL "Generate zebprops' install and packaging rules"
    ${PROJECT_IS_TOP_LEVEL})
zebprops_shipped_option(ZEBPROPS_BUILD_FORTRAN
    "Build the Fortran name library (and the Fortran module, where a Fortran compiler is)"
    ${PROJECT_IS_TOP_LEVEL})
zebprops_shipped_option(ZEBPROPS_BUILD_PYTHON "Install and package the Python package"
    ${PROJECT_IS_TOP_LEVEL})
zebprops_shipped_option(ZEBPROPS_BUILD_WHEEL "Add the target that builds the Python wheel"
    ${PROJECT_IS_TOP_LEVEL})
zebprops_shipped_option(ZEBPROPS_BUILD_OCTAVE
    "Build the Octave MEX gateway and add the target that writes the Octave package"
    ${PROJECT_IS_TOP_LEVEL})
zebprops_shipped_option(ZEBPROPS_BUILD_OXT
    "Add the target that writes the LibreOffice Calc extension (.oxt)" ${PROJECT_IS_TOP_LEVEL})
# Windows x64 and 32-bit stdcall builds: the Excel add-in, which Excel
# calls with stdcall on 32-bit Windows (the cdecl build makes none).
zebprops_shipped_option(ZEBPROPS_BUILD_XLL "Build the Excel add-in (.xll) in a Windows build"
    ${PROJECT_IS_TOP_LEVEL})
zebprops_shipped_option(ZEBPROPS_BUILD_TESTS "Build the tests" ${PROJECT_IS_TOP_LEVEL})
zebprops_shipped_option(ZEBPROPS_BUILD_EXAMPLES "Build the example hosts" ${PROJECT_IS_TOP_LEVEL})
zebprops_shipped_option(ZEBPROPS_BUILD_BENCHMARKS
    "Build the benchmarks (needs Google Benchmark)" OFF)
option(ZEBPROPS_BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)
# The array loop is built wherever something shipped uses it (the Python
# package, the install rules); this asks for it in a library-only build
# too, as the WebAssembly build's native reference does.
option(ZEBPROPS_BUILD_ARRAYS "Build the array loop even where nothing shipped needs it" OFF)

# 32-bit Windows has two calling conventions, and zebprops.dll is built in
# each: __stdcall by default (VBA's Declare needs it), __cdecl on request
# (C hosts and Intel Fortran default to it). 64-bit Windows has one.
cmake_dependent_option(ZEBPROPS_CDECL
    "32-bit Windows: build zebprops.dll with __cdecl instead of __stdcall" OFF
    "WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4" OFF)

# Instrumented builds: the sanitizers, as for -fsanitize= ("address,undefined",
# "thread"). Everything is instrumented, the library included.
set(ZEBPROPS_SANITIZE "" CACHE STRING
    "Sanitizers to build with, as for -fsanitize= (empty: none)")

# The shipped binary's interface (exports, SONAME, dependencies, glibc
# floor, instruction set). An instrumented library links its sanitizer
# runtime, so it is not the shipped binary and has no such check.
cmake_dependent_option(ZEBPROPS_CHECK_BINARY_INTERFACE
    "Check the built library's binary interface (Linux builds without sanitizers)" ON
    "CMAKE_SYSTEM_NAME STREQUAL \"Linux\" AND NOT ZEBPROPS_SANITIZE" OFF)

# The Python that builds the wheels and the extensions and runs the Python
# tests. Debian's own python3 carries pip, setuptools and wheel (and numpy,
# matplotlib, cffi), where a python3 earlier on PATH (pyenv, a venv) may
# not; it is also the interpreter itself, not a launcher script, which a
# sanitizer runtime preloaded into a test must reach.
if(EXISTS /usr/bin/python3)
    set(zebprops_default_python /usr/bin/python3)
else()
    find_package(Python3 COMPONENTS Interpreter)
    set(zebprops_default_python "${Python3_EXECUTABLE}")
endif()
set(ZEBPROPS_PYTHON "${zebprops_default_python}" CACHE FILEPATH
    "Python with pip, setuptools and wheel for the wheels; with numpy, matplotlib and cffi for the tests")
if(NOT ZEBPROPS_PYTHON)  # left empty in the cache by an older configure
    set_property(CACHE ZEBPROPS_PYTHON PROPERTY VALUE "${zebprops_default_python}")
endif()

# Test settings.
set(ZEBPROPS_FUZZ_SECONDS 25 CACHE STRING "Seconds each fuzz target runs under CTest")
set(ZEBPROPS_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources that cross builds compile their tests with (Debian package googletest)")
