# Installs the build in BUILD_DIR into an empty PREFIX, so the tests that
# follow see exactly what one `cmake --install` gives, never leftovers.
foreach(required BUILD_DIR PREFIX)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "install_fresh.cmake needs -D${required}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status})")
endif()
