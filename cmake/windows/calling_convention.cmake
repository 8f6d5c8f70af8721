# 32-bit Windows has two calling conventions, and zebprops.dll is built in
# each: __stdcall by default (VBA's Declare needs it), __cdecl with
# ZEBPROPS_CDECL=ON (C hosts and Intel Fortran default to it). The header
# picks the convention from the ZEBPROPS_CDECL macro, so the library and
# every program of the build that calls it (tests, tool, examples) are
# compiled with the same choice. 64-bit Windows has one convention only.
option(ZEBPROPS_CDECL "32-bit Windows: build zebprops.dll with __cdecl instead of __stdcall" OFF)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(ZEBPROPS_WIN32_CONVENTION stdcall)
    if(ZEBPROPS_CDECL)
        set(ZEBPROPS_WIN32_CONVENTION cdecl)
        add_compile_definitions(ZEBPROPS_CDECL)
    endif()
elseif(ZEBPROPS_CDECL)
    message(FATAL_ERROR "ZEBPROPS_CDECL chooses between the conventions of 32-bit Windows; "
        "this is a 64-bit build, which has one.")
endif()
