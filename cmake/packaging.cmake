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

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/out/" "/\\.git/" "__pycache__")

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

include(CPack)
