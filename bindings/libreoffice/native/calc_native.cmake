# The native Calc add-in, zebprops_calc.uno.so (included by the extension's
# CMakeLists.txt where LibreOffice's SDK is complete), a UNO component of
# uno_component.cmake that implements the compiled interface.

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

zebprops_uno_component(zebprops_calc_native INTERFACE ${interface}
    TYPES org.zebprops.calc.XFunctions
    SOURCES
        native/calc_functions.cpp
        ${PROJECT_SOURCE_DIR}/host/library_loader.cpp
        ${PROJECT_SOURCE_DIR}/host/routines.cpp
        ${PROJECT_SOURCE_DIR}/host/state_layout.cpp)
target_include_directories(zebprops_calc_native PRIVATE
    ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_compile_definitions(zebprops_calc_native PRIVATE
    ZEBPROPS_CALC_IMPLEMENTATION="${implementation}"
    ZEBPROPS_CALC_LIBRARY="${library_folder}/${ZEBPROPS_zebprops_LINUX_FILE}")
target_link_libraries(zebprops_calc_native PRIVATE ${CMAKE_DL_LIBS} zebprops_floating_point)
set_target_properties(zebprops_calc_native PROPERTIES
    OUTPUT_NAME zebprops_calc.uno
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/native)
# The compiled interface is built by its own target first: the header rule
# above depends on the same file, and without this order a parallel build
# runs unoidl-write for both targets at once, each writing zebprops.rdb.
add_dependencies(zebprops_calc_native zebprops_calc_interface)
