# What `cmake --install` puts into a prefix, in four install components,
# one per Debian package that cmake/packaging.cmake makes:
#   runtime  libzebprops1      the shared library alone
#   dev      libzebprops-dev   header, libzebprops.so link, CMake package,
#                              zebprops.pc, Fortran module source (and the
#                              Fortran name library bindings/ adds)
#   tool     zebprops          the host tool, its man page, the README
#   python   python3-zebprops  the Python package
# Install rules elsewhere name one of these (COMPONENT dev, ...); a file in
# no component would be in a prefix install but in no package.
# `cmake --install build/default --component dev` installs one of them.
#
# Every path is relative to the prefix given at install time, so one build
# installs into any prefix (the library directory is chosen in
# install_layout.cmake).
include(CMakePackageConfigHelpers)

set(ZEBPROPS_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zebprops)

# On Windows the DLL goes to bin/ beside the programs that load it and the
# import library to lib/; elsewhere the library and its link go to the
# library directory, the link (for linking, not for running) with the
# development files.
install(TARGETS zebprops EXPORT zebprops-targets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/zebprops.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

if(TARGET zebprops_tool)
    # The tool finds the library relative to itself (the library directory
    # of its own prefix, or the DLL beside it on Windows).
    install(TARGETS zebprops_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
    if(NOT WIN32)
        # Like the library, the installed tool needs nothing but the C
        # library: GCC's C++ runtime goes into the program itself.
        target_link_options(zebprops_tool PRIVATE -static-libstdc++ -static-libgcc)

        # Compressed at build time with no name or time stamp inside, as
        # Debian wants manual pages; man reads it the same in any prefix.
        find_program(ZEBPROPS_GZIP gzip REQUIRED)
        set(man_page ${PROJECT_BINARY_DIR}/man/zebprops.1)
        add_custom_command(OUTPUT ${man_page}.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tools/zebprops/zebprops.1
                ${man_page}
            COMMAND ${ZEBPROPS_GZIP} -9nf ${man_page}
            DEPENDS ${PROJECT_SOURCE_DIR}/tools/zebprops/zebprops.1
            COMMENT "Compressing the zebprops(1) manual page"
            VERBATIM)
        add_custom_target(zebprops_man_page ALL DEPENDS ${man_page}.gz)
        install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
    endif()
endif()

if(WIN32)
    # Windows users unpack a zip: the README at its top, and the export
    # definitions for linkers that build their own import library from them.
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . COMPONENT tool)
    install(FILES ${PROJECT_SOURCE_DIR}/src/frame/zebprops.def
        DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
else()
    install(FILES ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT tool)

    # The Fortran module is shipped as source: a .mod file is specific to
    # one compiler version, so users compile it with their own.
    install(FILES ${PROJECT_SOURCE_DIR}/bindings/fortran/zebprops.f90
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zebprops/fortran COMPONENT dev)

    # Pure Python, so not under the multiarch library directory: with the
    # prefix /usr this is where Debian's python3 looks for system packages;
    # with any other prefix, put <prefix>/lib/python3/dist-packages on
    # PYTHONPATH. The package finds the library from there (the multiarch
    # directory beside python3/).
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/bindings/python/zebprops
        DESTINATION lib/python3/dist-packages COMPONENT python
        PATTERN "__pycache__" EXCLUDE
        PATTERN "*.pyc" EXCLUDE)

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
    " COMPONENT dev)
endif()

install(EXPORT zebprops-targets
    NAMESPACE zebprops::
    DESTINATION ${ZEBPROPS_CMAKE_PACKAGE_DIR}
    COMPONENT dev)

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
    DESTINATION ${ZEBPROPS_CMAKE_PACKAGE_DIR}
    COMPONENT dev)
