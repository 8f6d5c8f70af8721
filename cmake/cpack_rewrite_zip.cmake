# Run by cpack after the ZIP generator (cpack_reproducible.cmake): each zip
# of CPACK_PACKAGE_FILES rewritten by cmake/reproducible_archive.py.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.zip$")
        continue()
    endif()
    execute_process(
        COMMAND ${ZEBPROPS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/reproducible_archive.py
            rewrite-zip ${package}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "could not rewrite ${package} reproducibly (${status})")
    endif()
endforeach()
