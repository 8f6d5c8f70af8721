# The mixture's fixed facts, each read here from the one place it is
# written, for the layers that cannot read that place themselves:
#
#   ZEBPROPS_MAX_COMPONENTS  the number of components, from the #define in
#                            the public header, include/zebprops.h, which C
#                            and C++ include;
#   the property table       each property's output key, label, unit and
#                            routine, in the order hosts show them, from
#                            host/properties.csv. QV72NL_ZEBMOLWTS gives one
#                            value per component: KEY_1 .. KEY_n in a table,
#                            a list named KEYs in JSON.
#
# Written at configure time, the same bytes for the same sources, into:
#   ZEBPROPS_PROPERTY_TABLE_CXX  the tool's copy, the rows of an array
#                                initialiser (tools/zebprops/properties.h);
#   ZEBPROPS_PAGE_FACTS          the calculator page's copy, mixture.js, a
#                                classic script beside calculator.js.
# The Python package's copy is text for its generated module
# (ZEBPROPS_PYTHON_PROPERTIES, written by cmake/write_python_module.cmake);
# .NET, the JavaScript package and the Scilab functions take the count by
# configure_file().
block(PROPAGATE ZEBPROPS_MAX_COMPONENTS ZEBPROPS_PYTHON_PROPERTIES ZEBPROPS_PROPERTY_TABLE_CXX
      ZEBPROPS_PAGE_FACTS)
set(header ${zebprops_SOURCE_DIR}/include/zebprops.h)
set(table ${zebprops_SOURCE_DIR}/host/properties.csv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${header} ${table})

file(STRINGS ${header} define REGEX "^#define ZEBPROPS_MAX_COMPONENTS ")
if(NOT define MATCHES "^#define ZEBPROPS_MAX_COMPONENTS ([1-9][0-9]*)$")
    message(FATAL_ERROR "${header} has no line #define ZEBPROPS_MAX_COMPONENTS N")
endif()
set(ZEBPROPS_MAX_COMPONENTS ${CMAKE_MATCH_1})

file(STRINGS ${table} rows ENCODING UTF-8)
list(POP_FRONT rows heading)
if(NOT heading STREQUAL "key,label,unit,routine")
    message(FATAL_ERROR "${table} must begin with the line key,label,unit,routine")
endif()
set(cxx_rows "")
set(ZEBPROPS_PYTHON_PROPERTIES "")
set(page_rows "")
foreach(row IN LISTS rows)
    # Plain text in every field, so that each copy quotes it as it stands.
    if(NOT row MATCHES "^([a-z_]+),([a-z ]+),([^,\"\\]+),QV72NL_ZEB([A-Z]+)$")
        message(FATAL_ERROR "${table}: '${row}' is not key,label,unit,QV72NL_ZEB<ROUTINE>")
    endif()
    set(key ${CMAKE_MATCH_1})
    set(label ${CMAKE_MATCH_2})
    set(unit ${CMAKE_MATCH_3})
    set(routine QV72NL_ZEB${CMAKE_MATCH_4})
    string(TOLOWER ${CMAKE_MATCH_4} mnemonic)
    string(APPEND cxx_rows "    {\"${key}\", \"${unit}\", zebprops_host::routine::${mnemonic}},\n")
    string(APPEND ZEBPROPS_PYTHON_PROPERTIES
        "    (\"${key}\", \"${label}\", \"${unit}\", \"${routine}\"),\n")
    string(APPEND page_rows
        "    { key: \"${key}\", label: \"${label}\", unit: \"${unit}\", routine: \"${routine}\" },\n")
endforeach()

set(generated ${PROJECT_BINARY_DIR}/generated)
set(ZEBPROPS_PROPERTY_TABLE_CXX ${generated}/property_table.inc)
file(CONFIGURE OUTPUT ${ZEBPROPS_PROPERTY_TABLE_CXX} @ONLY CONTENT
"// Written by the build from host/properties.csv (cmake/mixture_facts.cmake).
@cxx_rows@")
set(ZEBPROPS_PAGE_FACTS ${generated}/mixture.js)
file(CONFIGURE OUTPUT ${ZEBPROPS_PAGE_FACTS} @ONLY CONTENT
"// The mixture's facts for the calculator page, written by the build from
// include/zebprops.h and host/properties.csv (cmake/mixture_facts.cmake).
\"use strict\";

const MAX_COMPONENTS = @ZEBPROPS_MAX_COMPONENTS@;
// Each property's output key, label, unit and routine, in the order shown.
const PROPERTIES = [
@page_rows@];
")
endblock()
