# The file names that the library and the array loop go by on each
# platform: what hosts ask their system's loader for, and so what every
# binding, package, test and the tool name. Derived here, once, from the
# targets' names and the major version, as zebprops_add_shared_library()
# (cmake/zebprops_library.cmake) names a shipped library: lib<name>.so.<major>,
# its SONAME, on Linux; <name>.dll, without the prefix, on Windows. The
# library_file_names test checks them against the files each build makes.
#
#   ZEBPROPS_<target>_LINUX_FILE, ZEBPROPS_<target>_WINDOWS_FILE
#                               each platform's name, for the layers that
#                               choose at run time (Python, .NET, Scilab)
#   ZEBPROPS_LIBRARY_FILE_NAME  the library's name on the platform built for
set(ZEBPROPS_SOVERSION ${PROJECT_VERSION_MAJOR})
foreach(target IN ITEMS zebprops zebprops_arrays)
    set(ZEBPROPS_${target}_LINUX_FILE lib${target}.so.${ZEBPROPS_SOVERSION})
    set(ZEBPROPS_${target}_WINDOWS_FILE ${target}.dll)
endforeach()
if(WIN32)
    set(ZEBPROPS_LIBRARY_FILE_NAME ${ZEBPROPS_zebprops_WINDOWS_FILE})
else()
    set(ZEBPROPS_LIBRARY_FILE_NAME ${ZEBPROPS_zebprops_LINUX_FILE})
endif()
