# Included by cpack through CPACK_PROJECT_CONFIG_FILE, once per generator.
# For the .deb, sets Depends to libc6 at the newest GLIBC_ symbol version
# that ZEBPROPS_PACKAGED_BINARIES bind to, or ZEBPROPS_GLIBC_FLOOR if that
# is newer. The binaries need no shared library from outside libc6
# (libc.so.6, libm.so.6); the package test checks that.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

if(NOT ZEBPROPS_OBJDUMP)
    find_program(ZEBPROPS_OBJDUMP objdump REQUIRED)
endif()

set(glibc_needed ${ZEBPROPS_GLIBC_FLOOR})
foreach(binary IN LISTS ZEBPROPS_PACKAGED_BINARIES)
    execute_process(COMMAND "${ZEBPROPS_OBJDUMP}" -T "${binary}"
        OUTPUT_VARIABLE dynamic_symbols
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot read the dynamic symbols of ${binary}")
    endif()
    string(REGEX MATCHALL "\\(GLIBC_[0-9]+(\\.[0-9]+)+\\)" versions "${dynamic_symbols}")
    foreach(version IN LISTS versions)
        string(REGEX REPLACE "^\\(GLIBC_(.*)\\)$" "\\1" version "${version}")
        if(version VERSION_GREATER glibc_needed)
            set(glibc_needed ${version})
        endif()
    endforeach()
endforeach()

set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${glibc_needed})")
