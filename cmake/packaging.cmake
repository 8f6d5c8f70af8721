# Release artifacts built with CPack from the install rules: four .debs on
# Linux (one per install component, see install.cmake), a .zip on Windows.
# `cpack` in a build folder makes the platform's one; `cpack -G DEB` or
# `-G ZIP` names it.
set(CPACK_PACKAGE_NAME zebprops)
set(CPACK_PACKAGE_VENDOR "zebprops")
set(CPACK_PACKAGE_CONTACT "zebprops maintainers <maintainers@zebprops.invalid>"
    CACHE STRING "Maintainer named in the packages")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_STRIP_FILES ON)
# Folders made while staging would otherwise take their modes from the
# umask of whoever runs cpack.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/out/" "/\\.git/" "__pycache__")

# Every package states the build's source date epoch, so that packages
# built twice from one commit are the same bytes; cpack reads the settings
# from CPACK_PROJECT_CONFIG_FILE (debian_packages.cmake adds its own).
include(${PROJECT_SOURCE_DIR}/cmake/source_date_epoch.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cmake/cpack_project_config.cmake)
set(cpack_project_config "\
set(ZEBPROPS_SOURCE_DATE_EPOCH ${ZEBPROPS_SOURCE_DATE_EPOCH})
set(ZEBPROPS_PYTHON \"${ZEBPROPS_PYTHON}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/cpack_reproducible.cmake\")
")

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGING_INSTALL_PREFIX "/")
    # A 32-bit zip per calling convention: zebprops-VERSION-win32-stdcall.zip.
    if(ZEBPROPS_WIN32_CONVENTION)
        set(CPACK_SYSTEM_NAME win32-${ZEBPROPS_WIN32_CONVENTION})
    endif()
else()
    include(${CMAKE_CURRENT_LIST_DIR}/debian/debian_packages.cmake)
endif()
file(GENERATE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT "${cpack_project_config}")

include(CPack)
