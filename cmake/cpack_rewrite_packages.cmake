# Run by cpack once it has made the packages (cpack_reproducible.cmake):
# each zip of CPACK_PACKAGE_FILES rewritten whole, each .deb's outer ar
# headers rewritten, by packaging/reproducible_archive.py.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.zip$")
        set(command rewrite-zip)
    elseif(package MATCHES "\\.deb$")
        set(command rewrite-ar)
    else()
        continue()
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZEBPROPS_SOURCE_DATE_EPOCH}
            ${ZEBPROPS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/../packaging/reproducible_archive.py
            ${command} ${package}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "could not rewrite ${package} reproducibly (${status})")
    endif()
endforeach()
