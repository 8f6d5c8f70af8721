# Builds the build's .debs into an empty OUTPUT, so the package tests see
# exactly what one cpack run makes, never a package left from an earlier one.
foreach(required CPACK_COMMAND CPACK_CONFIG OUTPUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "build_packages.cmake needs -D${required}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUTPUT}")
execute_process(
    COMMAND "${CPACK_COMMAND}" -G DEB --config "${CPACK_CONFIG}" -B "${OUTPUT}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack -G DEB failed (${status})")
endif()
# CPack's staging folders are not packages.
file(REMOVE_RECURSE "${OUTPUT}/_CPack_Packages")
