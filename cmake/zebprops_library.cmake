# zebprops_add_library(<name>)
#
# Defines a shared library of the five routines: the library's sources, the
# floating-point discipline, warnings, no exceptions or RTTI, hidden
# visibility and, off Windows, the export list. src/ makes the shipped
# library with it; fuzz/ makes an instrumented copy from the same
# definition and adds its own flags. What only the shipped library has (its
# SONAME, its link checks, the Windows DLL's entry and .def file) is set in
# src/.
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
    set(src ${zebprops_SOURCE_DIR}/src)
    add_library(${name} SHARED ${ZEBPROPS_LIBRARY_SOURCES})

    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${zebprops_SOURCE_DIR}/include>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_compile_options(${name} PRIVATE
        ${ZEBPROPS_FLOATING_POINT_OPTIONS} ${ZEBPROPS_WARNING_OPTIONS})
    target_compile_definitions(${name} PRIVATE ${ZEBPROPS_POW_BASELINE_DEFINITIONS})

    # Nothing of the C++ runtime is used, so the library needs the C library
    # and its math library only.
    target_compile_options(${name} PRIVATE -fno-exceptions -fno-rtti)
    set_target_properties(${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)

    # Exactly the five names, whatever else has default visibility.
    if(NOT WIN32)
        set(export_map ${src}/frame/zebprops.map)
        target_link_options(${name} PRIVATE LINKER:--version-script=${export_map})
        set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${export_map})
        # The routines call nothing in libc itself, so --as-needed would drop
        # it; it is recorded anyway, as every shared library should name the C
        # library it runs on. Inside one -Wl, as g++ moves a plain -lc after
        # its own libraries.
        target_link_libraries(${name} PRIVATE m "-Wl,--push-state,--no-as-needed,-lc,--pop-state")
    endif()
endfunction()
