# The convention of a 32-bit zebprops.dll (ZEBPROPS_CDECL). The header
# picks it from the ZEBPROPS_CDECL macro, so the library and every program
# of the build that calls it (tests, tool, examples) are compiled with the
# same choice.

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(ZEBPROPS_WIN32_CONVENTION stdcall)
    if(ZEBPROPS_CDECL)
        set(ZEBPROPS_WIN32_CONVENTION cdecl)
        add_compile_definitions(ZEBPROPS_CDECL)
    endif()
endif()
