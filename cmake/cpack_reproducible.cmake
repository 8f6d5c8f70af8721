# Included by cpack through CPACK_PROJECT_CONFIG_FILE, once per generator,
# with ZEBPROPS_SOURCE_DATE_EPOCH and ZEBPROPS_PYTHON set: every package is
# the same bytes when built again from the same commit. The DEB generator
# takes its members' and headers' times from $SOURCE_DATE_EPOCH and sorts
# its members itself; the ZIP generator takes the times too, but lists the
# members in the staging folder's order, so each zip is rewritten once made.
if(NOT ZEBPROPS_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no source date epoch for the packages: '${ZEBPROPS_SOURCE_DATE_EPOCH}'")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${ZEBPROPS_SOURCE_DATE_EPOCH})
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_rewrite_zip.cmake)
endif()
