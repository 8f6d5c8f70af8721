# What `cmake --install` puts into a prefix, in five install components,
# one per Debian package that cmake/packaging.cmake makes:
#   runtime  libzebprops1      the shared library alone
#   arrays   libzebprops-arrays1  the array loop (bindings/arrays)
#   dev      libzebprops-dev   header, libzebprops.so link, CMake package,
#                              zebprops.pc (and what bindings/ adds: the
#                              Fortran module source, the name library)
#   tool     zebprops          the host tool, its man page, the README
#   python   python3-zebprops  the Python package (bindings/python)
# Install rules elsewhere, next to what they install, name one of these
# (COMPONENT dev, ...); a file in no component would be in a prefix install
# but in no package.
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
# The array loop beside the library, where the Python package, .NET and
# Scilab look for it: a package of its own on Linux (libzebprops-arrays1;
# nothing links against it, so no development link), in a Windows zip
# beside the DLL.
if(TARGET zebprops_arrays)
    if(WIN32)
        install(TARGETS zebprops_arrays
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
    else()
        install(TARGETS zebprops_arrays
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT arrays NAMELINK_SKIP)
    endif()
endif()
install(FILES ${PROJECT_SOURCE_DIR}/include/zebprops.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

if(TARGET zebprops_tool)
    # The tool finds the library relative to itself (the library directory
    # of its own prefix, or the DLL beside it on Windows).
    install(TARGETS zebprops_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
    if(TARGET zebprops_man_page)
        get_target_property(man_page zebprops_man_page ZEBPROPS_MAN_PAGE)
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
