# Included by cpack through CPACK_PROJECT_CONFIG_FILE, once per generator.
# For the .debs, appends libc6 to the Depends of each component named in
# ZEBPROPS_PACKAGED_BINARIES ("COMPONENT=binary" entries): at the newest
# GLIBC_ symbol version the binary binds to, or ZEBPROPS_GLIBC_FLOOR if
# that is newer. The binaries need no shared library from outside libc6
# (libc.so.6, libm.so.6); the package test checks that.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

# Each package's description carries its own synopsis; CPack would put the
# project's summary in front of every one.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)

if(NOT ZEBPROPS_OBJDUMP)
    find_program(ZEBPROPS_OBJDUMP objdump REQUIRED)
endif()

foreach(entry IN LISTS ZEBPROPS_PACKAGED_BINARIES)
    string(REGEX MATCH "^([A-Z]+)=(.*)$" entry "${entry}")
    set(component ${CMAKE_MATCH_1})
    set(binary "${CMAKE_MATCH_2}")
    execute_process(COMMAND "${ZEBPROPS_OBJDUMP}" -T "${binary}"
        OUTPUT_VARIABLE dynamic_symbols
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot read the dynamic symbols of ${binary}")
    endif()
    set(glibc_needed ${ZEBPROPS_GLIBC_FLOOR})
    string(REGEX MATCHALL "\\(GLIBC_[0-9]+(\\.[0-9]+)+\\)" versions "${dynamic_symbols}")
    foreach(version IN LISTS versions)
        string(REGEX REPLACE "^\\(GLIBC_(.*)\\)$" "\\1" version "${version}")
        if(version VERSION_GREATER glibc_needed)
            set(glibc_needed ${version})
        endif()
    endforeach()
    set(depends_variable CPACK_DEBIAN_${component}_PACKAGE_DEPENDS)
    if(${depends_variable})
        string(APPEND ${depends_variable} ", ")
    endif()
    string(APPEND ${depends_variable} "libc6 (>= ${glibc_needed})")
endforeach()
