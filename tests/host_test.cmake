# How every test that runs a program of its own (a Python test, a host in
# another language, a compiler, a CMake script) is registered.

# The library the tests are handed, the one this build made, so that a
# $ZEBPROPS_LIBRARY a user exported for an installed copy changes nothing:
# the shipped library, or the WebAssembly module in that build. Host tests
# get its path. A program of a Windows build runs under wine beside the
# DLL, where LoadLibrary looks first, and gets its bare file name, which
# needs no translation of build paths.
if(NOT ZEBPROPS_TEST_LIBRARY_TARGET)
    set(ZEBPROPS_TEST_LIBRARY_TARGET zebprops)
endif()
set(ZEBPROPS_TEST_LIBRARY $<TARGET_FILE:${ZEBPROPS_TEST_LIBRARY_TARGET}>)
if(WIN32)
    set(ZEBPROPS_PROGRAM_TEST_LIBRARY $<TARGET_FILE_NAME:${ZEBPROPS_TEST_LIBRARY_TARGET}>)
else()
    set(ZEBPROPS_PROGRAM_TEST_LIBRARY ${ZEBPROPS_TEST_LIBRARY})
endif()

# zebprops_host_test(<name>
#     UNITTEST <unittest names>...       ZEBPROPS_PYTHON -m unittest -v <names>
#   | SCRIPT <file> [<argument>...]      ZEBPROPS_PYTHON <folder>/<file> <arguments>
#   | COMMAND <program> [<argument>...]  any other program
#     [PYTHON <interpreter>]       another Python for UNITTEST and SCRIPT
#     [DIRECTORY <folder>]         where the test's files are (default: the calling folder)
#     [PYTHONPATH <folder>...]     more folders on PYTHONPATH, after the test's own
#     [PYTHON_PACKAGE]             the source tree's Python package on PYTHONPATH, and
#                                  $ZEBPROPS_LIBRARY naming this build's library
#     [WORK <variable>]            <variable> names a scratch folder of the test's own
#     [ENVIRONMENT <entry>...]     more NAME=value entries (no ';' in a value)
#     [FIXTURES <fixture>...]      fixtures the test needs
#     [SETS_UP <fixture>]          the fixture this test sets up
#     [CLEANS_UP <fixture>]        the fixture this test cleans up
#     [LOCK <resource>]            a resource it holds alone
#     [TIMEOUT <seconds>]
#     [SERIAL]                     runs with no other test
#     [SANITIZER_PRELOAD]          an uninstrumented host of an instrumented library
#     [PASS_REGULAR_EXPRESSION <regex>])
#
# Every such test is handed this build's library ($ZEBPROPS_TEST_LIBRARY),
# its array loop ($ZEBPROPS_ARRAYS_LIBRARY), its tool ($ZEBPROPS_TOOL), the
# source tree, the version, the Python package's generated module and the
# file names the library and the loop go by on this platform, writes no
# bytecode, finds its own folder and the shared helpers of
# tests/support/python on PYTHONPATH, and runs in a scratch folder of its
# own, run/<name> in the calling build folder, so that whatever a host
# leaves in its working directory (a crash report, a cache) stays out of
# the source tree.
function(zebprops_host_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PYTHON_PACKAGE;SERIAL;SANITIZER_PRELOAD"
        "PYTHON;DIRECTORY;WORK;SETS_UP;CLEANS_UP;LOCK;TIMEOUT;PASS_REGULAR_EXPRESSION"
        "UNITTEST;SCRIPT;COMMAND;ENVIRONMENT;FIXTURES;PYTHONPATH")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "zebprops_host_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    set(folder ${CMAKE_CURRENT_SOURCE_DIR})
    if(arg_DIRECTORY)
        set(folder ${arg_DIRECTORY})
    endif()
    set(python ${ZEBPROPS_PYTHON})
    if(arg_PYTHON)
        set(python ${arg_PYTHON})
    endif()
    if(arg_UNITTEST)
        set(command ${python} -m unittest -v ${arg_UNITTEST})
    elseif(arg_SCRIPT)
        list(POP_FRONT arg_SCRIPT script)
        set(command ${python} ${folder}/${script} ${arg_SCRIPT})
    elseif(arg_COMMAND)
        set(command ${arg_COMMAND})
    else()
        message(FATAL_ERROR "zebprops_host_test(${name}): give UNITTEST, SCRIPT or COMMAND")
    endif()

    set(scratch ${CMAKE_CURRENT_BINARY_DIR}/run/${name})
    file(MAKE_DIRECTORY ${scratch})
    add_test(NAME ${name} COMMAND ${command} WORKING_DIRECTORY ${scratch})

    set(python_path ${folder} ${arg_PYTHONPATH} ${ZEBPROPS_PYTHON_TEST_SUPPORT})
    # The file names are this platform's, as the build names them
    # (cmake/library_names.cmake).
    if(WIN32)
        set(system WINDOWS)
    else()
        set(system LINUX)
    endif()
    set(environment
        PYTHONDONTWRITEBYTECODE=1
        ZEBPROPS_TEST_LIBRARY=${ZEBPROPS_TEST_LIBRARY}
        ZEBPROPS_SOURCE_DIR=${PROJECT_SOURCE_DIR}
        ZEBPROPS_VERSION=${PROJECT_VERSION}
        ZEBPROPS_VERSION_MODULE=${ZEBPROPS_PYTHON_VERSION_MODULE}
        ZEBPROPS_LIBRARY_FILE=${ZEBPROPS_zebprops_${system}_FILE}
        ZEBPROPS_LOOP_FILE=${ZEBPROPS_zebprops_arrays_${system}_FILE})
    if(TARGET zebprops_arrays)
        list(APPEND environment ZEBPROPS_ARRAYS_LIBRARY=$<TARGET_FILE:zebprops_arrays>)
    endif()
    if(TARGET zebprops_tool)
        list(APPEND environment ZEBPROPS_TOOL=$<TARGET_FILE:zebprops_tool>)
    endif()
    if(arg_PYTHON_PACKAGE)
        list(APPEND python_path ${PROJECT_SOURCE_DIR}/bindings/python)
        list(APPEND environment ZEBPROPS_LIBRARY=$<TARGET_FILE:zebprops>)
    endif()
    list(JOIN python_path ":" python_path)
    list(APPEND environment PYTHONPATH=${python_path})
    if(arg_WORK)
        list(APPEND environment ${arg_WORK}=${CMAKE_CURRENT_BINARY_DIR}/work/${name})
    endif()
    # The host is not instrumented itself: it loads the sanitizer runtime
    # before the library, and the interpreter's own allocations still live
    # at its exit are not this project's leaks.
    if(arg_SANITIZER_PRELOAD AND ZEBPROPS_SANITIZER_PRELOAD)
        list(APPEND environment
            LD_PRELOAD=${ZEBPROPS_SANITIZER_PRELOAD}
            LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/hardening/interpreter_leaks.supp)
    endif()
    list(APPEND environment ${arg_ENVIRONMENT})
    set_property(TEST ${name} PROPERTY ENVIRONMENT ${environment})

    # Every test runs between the suite's snapshot of the source tree and
    # its check that nothing was left there (tests/leftovers).
    if(NOT arg_SETS_UP STREQUAL "zebprops_suite" AND NOT arg_CLEANS_UP STREQUAL "zebprops_suite")
        list(APPEND arg_FIXTURES zebprops_suite)
    endif()
    if(arg_FIXTURES)
        set_property(TEST ${name} PROPERTY FIXTURES_REQUIRED ${arg_FIXTURES})
    endif()
    if(arg_SETS_UP)
        set_property(TEST ${name} PROPERTY FIXTURES_SETUP ${arg_SETS_UP})
    endif()
    if(arg_CLEANS_UP)
        set_property(TEST ${name} PROPERTY FIXTURES_CLEANUP ${arg_CLEANS_UP})
    endif()
    if(arg_LOCK)
        set_property(TEST ${name} PROPERTY RESOURCE_LOCK ${arg_LOCK})
    endif()
    if(arg_TIMEOUT)
        set_property(TEST ${name} PROPERTY TIMEOUT ${arg_TIMEOUT})
    endif()
    if(arg_SERIAL)
        set_property(TEST ${name} PROPERTY RUN_SERIAL ON)
    endif()
    if(arg_PASS_REGULAR_EXPRESSION)
        set_property(TEST ${name} PROPERTY PASS_REGULAR_EXPRESSION ${arg_PASS_REGULAR_EXPRESSION})
    endif()
endfunction()

# zebprops_example_test(<name> <command>...)
# An example host, test example_<name>: the command that builds or runs it
# as the docs give it, its printed values compared with the host tool's.
function(zebprops_example_test name)
    zebprops_host_test(example_${name} SCRIPT test_examples.py ${name} ${ARGN}
        DIRECTORY ${PROJECT_SOURCE_DIR}/tests/examples PYTHON_PACKAGE)
endfunction()

# zebprops_require_program(<variable> <name> <find_program arguments...>)
# A program that host tests run (an interpreter, a compiler). One that is
# missing makes those tests fail and say so, never leaves them out: the
# variable then holds <name>, which the tests report as not found.
function(zebprops_require_program variable name)
    find_program(${variable} ${ARGN})
    if(NOT ${variable})
        message(WARNING "${name} is not installed: the tests that run it will fail "
            "(scripts/install-dependencies.sh installs what the suites need)")
        set(${variable} ${name} PARENT_SCOPE)
    endif()
endfunction()

# zebprops_leftovers_check()
# The suite's fixture, which every test requires: a snapshot of the source
# tree before the first test, compared after the last, when no office of
# the build's tests may still run either (tests/leftovers).
function(zebprops_leftovers_check)
    set(folder ${PROJECT_SOURCE_DIR}/tests/leftovers)
    set(environment
        ZEBPROPS_BUILD_DIR=${PROJECT_BINARY_DIR}
        ZEBPROPS_LEFTOVERS_SNAPSHOT=${PROJECT_BINARY_DIR}/tests/leftovers/source-tree.json)
    zebprops_host_test(leftovers_snapshot UNITTEST test_leftovers.Snapshot
        DIRECTORY ${folder} SETS_UP zebprops_suite ENVIRONMENT ${environment})
    zebprops_host_test(nothing_left_behind UNITTEST test_leftovers.NothingLeftBehind
        DIRECTORY ${folder} CLEANS_UP zebprops_suite ENVIRONMENT ${environment})
endfunction()
