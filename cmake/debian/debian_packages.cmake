# The five Debian packages, one per install component (install.cmake):
#   libzebprops1         runtime  the shared library, with its shlibs file
#                                 and the ldconfig trigger
#   libzebprops-arrays1  arrays   the array loop that the Python package,
#                                 .NET and Scilab share, likewise
#   libzebprops-dev      dev      development files
#   zebprops             tool     the host tool and its manual page
#   python3-zebprops     python   the Python package (Architecture: all)
# Each carries /usr/share/doc/<package>/copyright, made from LICENSE, and
# changelog.Debian.gz, made from changelog.in here; those are installed for
# the packages only, never by a plain `cmake --install`.
set(debian_dir ${CMAKE_CURRENT_LIST_DIR})
set(debian_out ${PROJECT_BINARY_DIR}/debian)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE zebprops)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Maintainer scripts 0755, every other control file 0644, as dpkg expects.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The changelog's newest entry is for this project's version (the template
# takes it from project()); its Debian revision is the packages'.
configure_file(${debian_dir}/changelog.in ${debian_out}/changelog.Debian @ONLY)
file(STRINGS ${debian_out}/changelog.Debian newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^zebprops \\(${PROJECT_VERSION}-([^)-]+)\\) ")
    message(FATAL_ERROR "cmake/debian/changelog.in: cannot read the newest entry: ${newest_entry}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_1})
set(deb_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})

# A native build packages for the machine's own architecture (CPack asks
# dpkg); a cross build for its target's.
if(CMAKE_CROSSCOMPILING)
    set(debian_architectures
        "^(x86_64|AMD64|amd64)$=amd64" "^(aarch64|arm64|ARM64)$=arm64" "^i[3-6]86$=i386"
        "^armv7.*$=armhf" "^ppc64le$=ppc64el" "^riscv64$=riscv64" "^s390x$=s390x")
    foreach(entry IN LISTS debian_architectures)
        string(REGEX MATCH "^(.*)=([^=]*)$" entry "${entry}")
        set(processors "${CMAKE_MATCH_1}")
        set(architecture "${CMAKE_MATCH_2}")
        if(CMAKE_SYSTEM_PROCESSOR MATCHES "${processors}")
            set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${architecture})
            break()
        endif()
    endforeach()
    if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
        message(WARNING "No Debian architecture is known for the processor "
            "${CMAKE_SYSTEM_PROCESSOR}: no .deb for this build")
        set(CPACK_GENERATOR "")
    endif()
endif()

set(components runtime dev)
if(TARGET zebprops_arrays)
    list(APPEND components arrays)
endif()
if(ZEBPROPS_BUILD_PYTHON)
    list(APPEND components python)
endif()
if(TARGET zebprops_tool)
    list(APPEND components tool)
endif()
set(CPACK_COMPONENTS_ALL ${components})

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libzebprops1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_ARRAYS_PACKAGE_NAME libzebprops-arrays1)
set(CPACK_DEBIAN_ARRAYS_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libzebprops-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME zebprops)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-zebprops)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)

# libc6 is added to the library's and the tool's Depends when cpack runs
# (deb_dependencies.cmake). The development files and the tool belong to
# exactly this build of the library; the Python package calls the five
# routines by name and works with any later 1.x.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libzebprops1 (= ${deb_version})")
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "libzebprops1 (= ${deb_version})")
# The array loop calls the library's routines by name, as the Python
# package does, and works with any later 1.x too.
set(CPACK_DEBIAN_ARRAYS_PACKAGE_DEPENDS "libzebprops1 (>= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "libzebprops1 (>= ${PROJECT_VERSION}), libzebprops-arrays1 (>= ${PROJECT_VERSION}), python3")
set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-numpy, python3-matplotlib")

# Descriptions: a synopsis, then lines of at most 80 characters ("." is
# a blank line).
set(about
    "zebprops computes five properties of a fixed four-component liquid mixture:"
    "the average molecular weight, the component molecular weights, the mass"
    "density, the enthalpy from the ice point and the viscosity. Hosts load the"
    "library and call its routines by name, every argument by reference."
    ".")
string(JOIN "\n" CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "properties of a four-component liquid mixture (shared library)" ${about}
    "This package holds the shared library.")
string(JOIN "\n" CPACK_DEBIAN_ARRAYS_DESCRIPTION
    "properties of a four-component liquid mixture (array loop)" ${about}
    "This package holds the array loop, a small shared library that computes a"
    "property over many states in one call, through the routines of the library:"
    "the Python package, .NET and Scilab call it for their arrays.")
string(JOIN "\n" CPACK_DEBIAN_DEV_DESCRIPTION
    "properties of a four-component liquid mixture (development files)" ${about}
    "This package holds the C header, the link for linking with -lzebprops, the"
    "CMake package (find_package(zebprops)), the pkg-config file, the Fortran"
    "module's source, the C# binding and the Scilab functions.")
string(JOIN "\n" CPACK_DEBIAN_TOOL_DESCRIPTION
    "command-line tool for the zebprops mixture properties" ${about}
    "This package holds the zebprops tool: eval prints every property of one"
    "state, sweep tabulates them over a range of temperatures as an aligned"
    "table, CSV or JSON.")
string(JOIN "\n" CPACK_DEBIAN_PYTHON_DESCRIPTION
    "Python 3 interface to the zebprops mixture properties" ${about}
    "This package holds the Python module zebprops, which loads the library"
    "through ctypes; it takes numpy arrays and draws plots with matplotlib when"
    "those are installed.")

# The library's shlibs entry: programs linked against the library built
# with this version need at least this version.
file(WRITE ${debian_out}/runtime/shlibs
    "libzebprops ${PROJECT_VERSION_MAJOR} libzebprops1 (>= ${PROJECT_VERSION})\n")
configure_file(${debian_dir}/libzebprops1.triggers ${debian_out}/runtime/triggers COPYONLY)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${debian_out}/runtime/shlibs ${debian_out}/runtime/triggers)
# The array loop's, the same way.
file(WRITE ${debian_out}/arrays/shlibs
    "libzebprops_arrays ${PROJECT_VERSION_MAJOR} libzebprops-arrays1 (>= ${PROJECT_VERSION})\n")
configure_file(${debian_dir}/libzebprops1.triggers ${debian_out}/arrays/triggers COPYONLY)
set(CPACK_DEBIAN_ARRAYS_PACKAGE_CONTROL_EXTRA
    ${debian_out}/arrays/shlibs ${debian_out}/arrays/triggers)
# Maintainer scripts go in under dpkg's names, keeping their modes.
foreach(script postinst prerm)
    file(COPY ${debian_dir}/python3-zebprops.${script} DESTINATION ${debian_out}/python)
    file(RENAME ${debian_out}/python/python3-zebprops.${script} ${debian_out}/python/${script})
    list(APPEND CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA ${debian_out}/python/${script})
endforeach()

# copyright in the machine-readable format, the license text being LICENSE's.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n(.*)$")
    message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line")
endif()
set(copyright_holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" license_text)
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REGEX REPLACE "\n" "\n " license_text "${license_text}")
file(WRITE ${debian_out}/copyright "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: zebprops

Files: *
Copyright: ${copyright_holders}
License: Expat
 ${license_text}
")

# Compressed at build time with no name or time stamp inside.
find_program(ZEBPROPS_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${debian_out}/changelog.Debian.gz
    COMMAND ${ZEBPROPS_GZIP} -9nkf ${debian_out}/changelog.Debian
    DEPENDS ${debian_out}/changelog.Debian
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
add_custom_target(zebprops_debian_changelog ALL DEPENDS ${debian_out}/changelog.Debian.gz)

foreach(component IN LISTS components)
    string(TOUPPER ${component} upper)
    install(FILES ${debian_out}/copyright ${debian_out}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
        COMPONENT ${component}
        EXCLUDE_FROM_ALL)
endforeach()

# Depends gains libc6 at the newest GLIBC_ symbol version each packaged
# binary binds to, never below the floor the library keeps (it binds pow
# to the baseline symbol version). Worked out when cpack runs, from the
# built binaries, in place of dpkg-shlibdeps (which cannot see a cross
# build's libc6).
set(ZEBPROPS_GLIBC_FLOOR 2.17)
set(packaged_binaries "RUNTIME=$<TARGET_FILE:zebprops>")
if(TARGET zebprops_tool)
    list(APPEND packaged_binaries "TOOL=$<TARGET_FILE:zebprops_tool>")
endif()
if(TARGET zebprops_arrays)
    list(APPEND packaged_binaries "ARRAYS=$<TARGET_FILE:zebprops_arrays>")
endif()
string(APPEND cpack_project_config "\
set(ZEBPROPS_GLIBC_FLOOR ${ZEBPROPS_GLIBC_FLOOR})
set(ZEBPROPS_PACKAGED_BINARIES \"${packaged_binaries}\")
set(ZEBPROPS_OBJDUMP \"${CMAKE_OBJDUMP}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/deb_dependencies.cmake\")
")
