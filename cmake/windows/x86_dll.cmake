# The 32-bit zebprops.dll in its calling convention (included by src/ for
# the zebprops target; cmake/windows/calling_convention.cmake chose it).
if(ZEBPROPS_CDECL)
    # CMake builds that link the installed target then compile the header
    # for the cdecl DLL without being told.
    target_compile_definitions(zebprops INTERFACE ZEBPROPS_CDECL)
    return()
endif()

# A __stdcall name carries the bytes of its arguments, seven pointers here:
# the compiler defines _QV72NL_ZEBVISC@28. zebprops.def lists the names
# undecorated, as the DLL exports them, and ld's stdcall fix-up binds each
# to its decorated definition (asked for, so that it does not warn).
target_link_options(zebprops PRIVATE LINKER:--enable-stdcall-fixup)

# ld makes the import library from the .def's undecorated names, which a
# host compiled with the header (calling _QV72NL_ZEBVISC@28) cannot link
# against. dlltool makes it instead, from the same names decorated, each
# imported by its undecorated name (--kill-at): MinGW's import libraries for
# the Windows API are made the same way.
file(READ ${export_definitions} definitions)
string(REGEX REPLACE "(\n[ \t]+QV72NL_[A-Z0-9_]+)" "\\1@28" definitions "${definitions}")
set(stdcall_definitions ${CMAKE_CURRENT_BINARY_DIR}/zebprops-stdcall.def)
file(GENERATE OUTPUT ${stdcall_definitions} CONTENT "${definitions}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${export_definitions})
set_property(TARGET zebprops APPEND PROPERTY LINK_DEPENDS ${stdcall_definitions})
add_custom_command(TARGET zebprops POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${stdcall_definitions}
        --dllname $<TARGET_FILE_NAME:zebprops> --output-lib $<TARGET_LINKER_FILE_NAME:zebprops>
    # dlltool names the library's internal symbols after the path it writes.
    WORKING_DIRECTORY $<TARGET_LINKER_FILE_DIR:zebprops>
    COMMENT "Import library of the stdcall zebprops.dll"
    VERBATIM)
