# Included by cpack through CPACK_PROJECT_CONFIG_FILE, once per generator,
# with ZEBPROPS_SOURCE_DATE_EPOCH and ZEBPROPS_PYTHON set: every package is
# the same bytes when built again from the same commit. Both generators
# take their members' times from $SOURCE_DATE_EPOCH. The DEB generator
# sorts the members, but gives its outer ar members the modes its files got
# from the umask; the ZIP generator lists the members in the staging
# folder's order. So each package is rewritten once made.
if(NOT ZEBPROPS_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no source date epoch for the packages: '${ZEBPROPS_SOURCE_DATE_EPOCH}'")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${ZEBPROPS_SOURCE_DATE_EPOCH})
if(CPACK_GENERATOR MATCHES "^(DEB|ZIP)$")
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_rewrite_packages.cmake)
endif()
