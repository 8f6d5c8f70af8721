# Configures the consumer project from scratch with no GoogleTest and no
# Google Benchmark findable, builds it, runs its program and checks that
# zebprops added no tests to it.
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
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
run("building the consumer" ${CMAKE_COMMAND} --build ${CONSUMER_BUILD} --parallel 4)

# The build tree mirrors a prefix: the program finds the library through its
# run path, as CMake links it.
run("running the consumer" ${CONSUMER_BUILD}/consumer)
message(STATUS "${output}")

run("listing the consumer's tests" ${CMAKE_CTEST_COMMAND} -N --test-dir ${CONSUMER_BUILD})
if(NOT output MATCHES "Total Tests: 0")
    message(FATAL_ERROR "zebprops added tests to the consumer:\n${output}")
endif()
