# What `cmake --install` puts into a prefix: the library with its SONAME
# links, the header, the host tool, the language bindings, the README, and
# the files that let other builds find the library (a CMake package and, off
# Windows, a pkg-config file). Every path is relative to the prefix given at
# install time, so one build installs correctly into any prefix.
include(CMakePackageConfigHelpers)

set(ZEBPROPS_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zebprops)

# On Windows the DLL goes to bin/ beside the programs that load it and the
# import library to lib/; elsewhere the library and its links go to lib/.
install(TARGETS zebprops EXPORT zebprops-targets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/zebprops.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

if(TARGET zebprops_tool)
    # The tool finds the library relative to itself (bin/ and lib/ of the
    # same prefix, or the DLL beside it on Windows).
    install(TARGETS zebprops_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(NOT WIN32)
        # Like the library, the installed tool needs nothing but the C
        # library: GCC's C++ runtime goes into the program itself.
        target_link_options(zebprops_tool PRIVATE -static-libstdc++ -static-libgcc)
    endif()
endif()

if(WIN32)
    # Windows users unpack a zip: the README at its top, and the export
    # definitions for linkers that build their own import library from them.
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
    if(EXISTS ${PROJECT_SOURCE_DIR}/src/frame/zebprops.def)
        install(FILES ${PROJECT_SOURCE_DIR}/src/frame/zebprops.def
            DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endif()
else()
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

    # The Fortran module is shipped as source: a .mod file is specific to
    # one compiler version, so users compile it with their own.
    set(fortran_module ${PROJECT_SOURCE_DIR}/bindings/fortran/zebprops.f90)
    if(EXISTS ${fortran_module})
        install(FILES ${fortran_module}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/zebprops/fortran)
    endif()

    # The Python package goes where Debian's python3 looks for system
    # packages when the prefix is /usr; in any other prefix, put
    # <prefix>/<libdir>/python3/dist-packages on PYTHONPATH. The library is
    # then three levels above the package's folder, in <prefix>/<libdir>.
    set(python_package ${PROJECT_SOURCE_DIR}/bindings/python/zebprops)
    if(EXISTS ${python_package})
        install(DIRECTORY ${python_package}
            DESTINATION ${CMAKE_INSTALL_LIBDIR}/python3/dist-packages
            PATTERN "__pycache__" EXCLUDE
            PATTERN "*.pyc" EXCLUDE)
    endif()

    # pkg-config wants absolute paths, and the prefix is only known at
    # install time (`--prefix`, or CPack's staging with DESTDIR), so the
    # file is written then, straight into its destination.
    set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
    install(CODE "
        set(pc_template \"${PROJECT_SOURCE_DIR}/cmake/zebprops.pc.in\")
        set(ZEBPROPS_VERSION \"${PROJECT_VERSION}\")
        set(ZEBPROPS_DESCRIPTION \"${PROJECT_DESCRIPTION}\")
        set(ZEBPROPS_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
        set(ZEBPROPS_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
        set(pc_dir \"${pc_dir}\")
        include(\"${PROJECT_SOURCE_DIR}/cmake/write_pkg_config.cmake\")
    ")
endif()

install(EXPORT zebprops-targets
    NAMESPACE zebprops::
    DESTINATION ${ZEBPROPS_CMAKE_PACKAGE_DIR})

configure_package_config_file(
    ${PROJECT_SOURCE_DIR}/cmake/zebprops-config.cmake.in
    ${PROJECT_BINARY_DIR}/cmake/zebprops-config.cmake
    INSTALL_DESTINATION ${ZEBPROPS_CMAKE_PACKAGE_DIR})
# One SONAME major is one binary interface: any 1.x satisfies a request for 1.y.
write_basic_package_version_file(
    ${PROJECT_BINARY_DIR}/cmake/zebprops-config-version.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/cmake/zebprops-config.cmake
    ${PROJECT_BINARY_DIR}/cmake/zebprops-config-version.cmake
    DESTINATION ${ZEBPROPS_CMAKE_PACKAGE_DIR})
