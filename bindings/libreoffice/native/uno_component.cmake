# zebprops_uno_component(<target> INTERFACE <rdb> TYPES <type>... SOURCES <file>...)
# A native UNO component for LibreOffice, a module <target> built from
# SOURCES: the C++ header of each UNO type it implements or uses, and of
# what they depend on, generated with cppumaker (-C: the full type
# information that bridging a call needs) from the office's type libraries
# and the component's own compiled interface, and the component linked
# against the office's UNO runtime, exporting nothing but the
# component_getFactory its sources define. Needs what bindings/libreoffice
# finds of LibreOffice's SDK (ZEBPROPS_CPPUMAKER, ...). The Calc add-in and
# the benchmarks' floor add-in are built with it.
function(zebprops_uno_component target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "INTERFACE" "TYPES;SOURCES")
    # What every component's factory and service information use.
    set(types ${arg_TYPES}
        com.sun.star.lang.XServiceInfo
        com.sun.star.lang.XTypeProvider
        com.sun.star.uno.XWeak
        com.sun.star.uno.XAggregation
        com.sun.star.lang.XSingleComponentFactory
        com.sun.star.lang.XSingleServiceFactory
        com.sun.star.lang.XMultiServiceFactory
        com.sun.star.lang.XMultiComponentFactory
        com.sun.star.registry.XRegistryKey
        com.sun.star.uno.XComponentContext)
    list(TRANSFORM types PREPEND -T OUTPUT_VARIABLE type_options)
    set(headers ${CMAKE_CURRENT_BINARY_DIR}/${target}_uno_headers)
    list(GET arg_TYPES 0 first)
    string(REPLACE "." "/" first ${first})
    add_custom_command(OUTPUT ${headers}/${first}.hpp
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${headers}
        COMMAND ${ZEBPROPS_CPPUMAKER} -C -O${headers} ${type_options}
            ${ZEBPROPS_LIBREOFFICE_TYPES} ${ZEBPROPS_LIBREOFFICE_OFFAPI} ${arg_INTERFACE}
        DEPENDS ${arg_INTERFACE}
        COMMENT "Generating the UNO headers of ${target} with cppumaker"
        VERBATIM)
    add_library(${target} MODULE ${arg_SOURCES} ${headers}/${first}.hpp)
    # The office's headers and those generated from its types are not ours
    # to keep free of warnings.
    target_include_directories(${target} SYSTEM PRIVATE ${headers} ${ZEBPROPS_LIBREOFFICE_INCLUDE})
    target_compile_definitions(${target} PRIVATE LINUX UNX CPPU_ENV=gcc3)
    target_link_libraries(${target} PRIVATE
        ${ZEBPROPS_LIBREOFFICE_uno_cppu} ${ZEBPROPS_LIBREOFFICE_uno_cppuhelpergcc3}
        ${ZEBPROPS_LIBREOFFICE_uno_sal} zebprops_warnings)
    set_target_properties(${target} PROPERTIES PREFIX ""
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
endfunction()

# zebprops_uno_interface(<rdb> <idl> <unoidl-write> <types.rdb>)
# The IDL compiled with unoidl-write against the office's types.rdb.
function(zebprops_uno_interface rdb idl unoidl_write types)
    add_custom_command(OUTPUT ${rdb}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${rdb}
        COMMAND ${unoidl_write} ${types} ${idl} ${rdb}
        DEPENDS ${idl}
        COMMENT "Compiling ${idl} with unoidl-write"
        VERBATIM)
endfunction()
