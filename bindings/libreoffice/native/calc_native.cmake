# The native Calc add-in, zebprops_calc.uno.so (included by the extension's
# CMakeLists.txt where LibreOffice's SDK is complete): the C++ header of
# the interface and of the UNO types it uses, generated with cppumaker from
# the office's type libraries and the compiled interface, then the
# component, linked against the office's own UNO runtime.

# The names the component shares with the Python add-in and the extension,
# from the tables that hold them.
execute_process(
    COMMAND ${ZEBPROPS_PYTHON} -c [[
import sys
sys.path.insert(0, sys.argv[1])
import cell_functions, platforms
print(cell_functions.IMPLEMENTATION)
print(platforms.LIBRARIES[("linux", "x86_64", 64)])
]] ${CMAKE_CURRENT_SOURCE_DIR}
    OUTPUT_VARIABLE names OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" names "${names}")
list(GET names 0 implementation)
list(GET names 1 library_folder)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/cell_functions.py ${CMAKE_CURRENT_SOURCE_DIR}/platforms.py)

# Only these types and what they depend on; -C makes the full type
# information that bridging a call needs.
set(uno_types
    org.zebprops.calc.XFunctions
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
list(TRANSFORM uno_types PREPEND -T OUTPUT_VARIABLE uno_type_options)
set(uno_headers ${CMAKE_CURRENT_BINARY_DIR}/uno_headers)
set(interface_header ${uno_headers}/org/zebprops/calc/XFunctions.hpp)
add_custom_command(OUTPUT ${interface_header}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${uno_headers}
    COMMAND ${ZEBPROPS_CPPUMAKER} -C -O${uno_headers} ${uno_type_options}
        ${ZEBPROPS_LIBREOFFICE_TYPES} ${ZEBPROPS_LIBREOFFICE_OFFAPI} ${interface}
    DEPENDS ${interface}
    COMMENT "Generating the UNO headers of the Calc add-in with cppumaker"
    VERBATIM)

add_library(zebprops_calc_native MODULE
    native/calc_functions.cpp ${interface_header}
    ${PROJECT_SOURCE_DIR}/host/library_loader.cpp
    ${PROJECT_SOURCE_DIR}/host/routines.cpp
    ${PROJECT_SOURCE_DIR}/host/state_layout.cpp)
target_include_directories(zebprops_calc_native PRIVATE
    ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include
    ${uno_headers} ${ZEBPROPS_LIBREOFFICE_INCLUDE})
target_compile_definitions(zebprops_calc_native PRIVATE
    LINUX UNX CPPU_ENV=gcc3
    ZEBPROPS_CALC_IMPLEMENTATION="${implementation}"
    ZEBPROPS_CALC_LIBRARY="${library_folder}/${ZEBPROPS_zebprops_LINUX_FILE}")
target_link_libraries(zebprops_calc_native PRIVATE
    ${uno_libraries} ${CMAKE_DL_LIBS} zebprops_floating_point zebprops_warnings)
# The office finds component_getFactory by name; nothing else is exported.
set_target_properties(zebprops_calc_native PROPERTIES
    OUTPUT_NAME zebprops_calc.uno PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/native
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_options(zebprops_calc_native PRIVATE LINKER:--no-undefined)
