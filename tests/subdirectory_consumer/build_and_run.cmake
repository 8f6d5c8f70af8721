# Configures the consumer project from scratch with no GoogleTest and no
# Google Benchmark findable (its configure step fails if zebprops defined
# any target besides the library), builds it, runs its program, and checks
# that zebprops added no tests to it, kept -Werror off the library's
# compile lines and installs nothing of its own with the consumer.
#
#   cmake -DZEBPROPS_SOURCE=... -DCONSUMER_SOURCE=... -DCONSUMER_BUILD=...
#         -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=... -P build_and_run.cmake
function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed
        OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(failed)
        message(FATAL_ERROR "${what} failed:\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${CONSUMER_BUILD})
run("configuring the consumer" ${CMAKE_COMMAND}
    -S ${CONSUMER_SOURCE} -B ${CONSUMER_BUILD} -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_COMPILER=${C_COMPILER}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DZEBPROPS_SOURCE=${ZEBPROPS_SOURCE}
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
run("building the consumer" ${CMAKE_COMMAND} --build ${CONSUMER_BUILD} --parallel 4)

# The build tree mirrors a prefix: the program finds the library through its
# run path, as CMake links it.
run("running the consumer" ${CONSUMER_BUILD}/consumer)
message(STATUS "${output}")

run("listing the consumer's tests" ${CMAKE_CTEST_COMMAND} -N --test-dir ${CONSUMER_BUILD})
if(NOT output MATCHES "Total Tests: 0")
    message(FATAL_ERROR "zebprops added tests to the consumer:\n${output}")
endif()

# A newer compiler's new warning must not break a consumer's build.
file(READ ${CONSUMER_BUILD}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(library_sources 0)
foreach(index RANGE ${last})
    string(JSON file GET "${commands}" ${index} file)
    string(JSON command GET "${commands}" ${index} command)
    if(file MATCHES "^${ZEBPROPS_SOURCE}/src/")
        math(EXPR library_sources "${library_sources} + 1")
        if(command MATCHES "-Werror")
            message(FATAL_ERROR "-Werror reaches the library's compile line:\n${command}")
        endif()
    endif()
endforeach()
if(library_sources EQUAL 0)
    message(FATAL_ERROR "no compile line of the library's sources in compile_commands.json")
endif()

set(prefix ${CONSUMER_BUILD}/installed)
file(REMOVE_RECURSE ${prefix})
run("installing the consumer" ${CMAKE_COMMAND} --install ${CONSUMER_BUILD} --prefix ${prefix})
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
if(NOT installed STREQUAL "bin/consumer")
    message(FATAL_ERROR "the consumer's install step installed more than its program: ${installed}")
endif()
message(STATUS "${library_sources} library compile lines without -Werror; installed: ${installed}")
