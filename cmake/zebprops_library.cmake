# zebprops_add_shared_library(<name> EXPORTS <list> [INSTRUMENTED] SOURCES <source>...
#                             [LINK_LIBRARIES <library>...])
#
# Defines one of the project's shared libraries, the library of the five
# routines and the array loop alike: the floating-point discipline,
# warnings, no exceptions or RTTI in C++, hidden visibility and exactly the
# names of its export list exported (<list>.map, a linker version script,
# off Windows; <list>.def, a module-definition file, on Windows), and the C
# library recorded as a need, after what it links against (LINK_LIBRARIES).
#
# A shipped library also gets its file name (cmake/library_names.cmake:
# lib<name>.so.<major> as its SONAME, <name>.dll without a prefix) and the
# link checks: every symbol resolved at link time, nothing needed that is
# not used, GCC's runtime support, should any be needed, inside the file.
# An INSTRUMENTED copy (fuzz/) has neither: it is linked without the
# sanitizer runtimes, which the program that loads it holds.
function(zebprops_add_shared_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "INSTRUMENTED" "EXPORTS" "SOURCES;LINK_LIBRARIES")
    add_library(${name} SHARED ${arg_SOURCES})
    target_compile_options(${name} PRIVATE
        ${ZEBPROPS_FLOATING_POINT_OPTIONS} ${ZEBPROPS_WARNING_OPTIONS}
        "$<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions;-fno-rtti>")
    set_target_properties(${name} PROPERTIES
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(${name} PRIVATE ${arg_LINK_LIBRARIES})

    if(WIN32)
        target_sources(${name} PRIVATE ${arg_EXPORTS}.def)
    else()
        target_link_options(${name} PRIVATE LINKER:--version-script=${arg_EXPORTS}.map)
        set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${arg_EXPORTS}.map)
        # A library that calls nothing in libc itself would lose it to
        # --as-needed; it is recorded anyway, as every shared library should
        # name the C library it runs on. Inside one -Wl, as g++ moves a plain
        # -lc after its own libraries.
        target_link_libraries(${name} PRIVATE "-Wl,--push-state,--no-as-needed,-lc,--pop-state")
    endif()
    if(arg_INSTRUMENTED)
        return()
    endif()

    set_target_properties(${name} PROPERTIES
        VERSION ${ZEBPROPS_SOVERSION}
        SOVERSION ${ZEBPROPS_SOVERSION})
    if(WIN32)
        # No lib prefix, as Windows hosts expect; the import library is
        # <name>.dll.a beside the other libraries.
        set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "")
        target_link_options(${name} PRIVATE -static LINKER:--no-undefined)
    else()
        target_link_options(${name} PRIVATE
            LINKER:--no-undefined
            LINKER:--as-needed
            -static-libgcc)
    endif()
endfunction()

# zebprops_add_library(<name> [INSTRUMENTED])
#
# The library of the five routines, as a shared library of the project:
# src/ makes the shipped one with it, fuzz/ an instrumented copy from the
# same definition, to which it adds its own flags. What only the shipped
# library has beyond that (the Windows DLL's entry) is set in src/.
#
# ZEBPROPS_LIBRARY_SOURCES: the sources of the five routines, which the
# WebAssembly module (bindings/javascript/) compiles too.
set(ZEBPROPS_LIBRARY_SOURCES
    ${zebprops_SOURCE_DIR}/src/frame/exports.cpp
    ${zebprops_SOURCE_DIR}/src/properties/average_molecular_weight.cpp
    ${zebprops_SOURCE_DIR}/src/properties/component_molecular_weights.cpp
    ${zebprops_SOURCE_DIR}/src/properties/mixture_enthalpy.cpp
    ${zebprops_SOURCE_DIR}/src/properties/mixture_mass_density.cpp
    ${zebprops_SOURCE_DIR}/src/properties/mixture_viscosity.cpp)

function(zebprops_add_library name)
    # Nothing of the C++ runtime is used, so the library needs the C library
    # and its math library only.
    set(math_library "")
    if(NOT WIN32)
        set(math_library m)
    endif()
    zebprops_add_shared_library(${name} ${ARGN} EXPORTS ${zebprops_SOURCE_DIR}/src/frame/zebprops
        SOURCES ${ZEBPROPS_LIBRARY_SOURCES} LINK_LIBRARIES ${math_library})
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${zebprops_SOURCE_DIR}/include>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_compile_definitions(${name} PRIVATE ${ZEBPROPS_POW_BASELINE_DEFINITIONS})
endfunction()
