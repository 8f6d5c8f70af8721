# Compiles SOURCE twice with the module's interfaces in scope: with
# -DCOUNT=GOOD it must compile, with -DCOUNT=BAD it must fail with the
# compiler's type-mismatch message for the count. Run as
#   cmake -DCOMPILER=... -DMODULE_DIR=... -DSOURCE=... -DGOOD=... -DBAD=...
#         -DMESSAGE=<regex> -P expect_compile_failure.cmake
function(compile count result_var output_var)
    execute_process(
        COMMAND ${COMPILER} -cpp -fsyntax-only -I${MODULE_DIR} -DCOUNT=${count} ${SOURCE}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${result_var} ${result} PARENT_SCOPE)
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

compile(${GOOD} good_result good_output)
if(NOT good_result EQUAL 0)
    message(FATAL_ERROR "with COUNT=${GOOD} the call should compile:\n${good_output}")
endif()
compile(${BAD} bad_result bad_output)
if(bad_result EQUAL 0)
    message(FATAL_ERROR "with COUNT=${BAD} the call compiled; it must not")
endif()
if(NOT bad_output MATCHES "${MESSAGE}")
    message(FATAL_ERROR "with COUNT=${BAD} the compile failed, but not with a message "
        "matching '${MESSAGE}':\n${bad_output}")
endif()
message(STATUS "COUNT=${GOOD} compiles; COUNT=${BAD} fails as it must:\n${bad_output}")
