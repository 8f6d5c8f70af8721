# Release artifacts built with CPack from the install rules: a .deb on Linux,
# a .zip on Windows. `cpack` in a build folder makes the platform's one;
# `cpack -G DEB` or `-G ZIP` names it.
set(CPACK_PACKAGE_NAME zebprops)
set(CPACK_PACKAGE_VENDOR "zebprops")
set(CPACK_PACKAGE_CONTACT "zebprops maintainers <maintainers@zebprops.invalid>"
    CACHE STRING "Maintainer named in the packages")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# One line each, as Debian's control file wants them short.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Five routines that host programs load by name: average molecular weight,"
    "component molecular weights, mass density, enthalpy from the ice point"
    "and viscosity. With the C header, CMake and pkg-config files, and the"
    "zebprops command-line tool.")
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/out/" "/\\.git/" "__pycache__")

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGING_INSTALL_PREFIX "/")
    # A 32-bit zip per calling convention: zebprops-1.0.0-win32-stdcall.zip.
    if(ZEBPROPS_WIN32_CONVENTION)
        set(CPACK_SYSTEM_NAME win32-${ZEBPROPS_WIN32_CONVENTION})
    endif()
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION libs)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # A shlibs entry lets packages built against this one depend on it; CPack
    # adds the ldconfig calls that a library in /usr/lib needs.
    set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
    set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
    if(EXISTS ${PROJECT_SOURCE_DIR}/bindings/python/zebprops)
        set(CPACK_DEBIAN_PACKAGE_SUGGESTS python3)
    endif()

    # Depends is libc6 and nothing else, at the newest glibc that any
    # packaged binary binds to, and never below the floor the library keeps
    # (it binds pow to the baseline symbol version). Worked out when cpack
    # runs, from the built binaries, in place of dpkg-shlibdeps.
    set(ZEBPROPS_GLIBC_FLOOR 2.17)
    set(packaged_binaries "$<TARGET_FILE:zebprops>")
    if(TARGET zebprops_tool)
        list(APPEND packaged_binaries "$<TARGET_FILE:zebprops_tool>")
    endif()
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cmake/cpack_project_config.cmake)
    file(GENERATE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT "\
set(ZEBPROPS_GLIBC_FLOOR ${ZEBPROPS_GLIBC_FLOOR})
set(ZEBPROPS_PACKAGED_BINARIES \"${packaged_binaries}\")
set(ZEBPROPS_OBJDUMP \"${CMAKE_OBJDUMP}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/deb_dependencies.cmake\")
")
endif()

include(CPack)
