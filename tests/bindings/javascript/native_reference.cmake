# The native library, its array loop and tool of the same sources, as the
# reference the tests compare the module with and the C loop the benchmark
# times it against: the project itself, configured for the build machine
# in a folder of its own (build/wasm/native/). They come out as the global
# imported targets zebprops_native::library, ::arrays and ::tool: a
# library-only build that asks for the loop, which holds the temperature
# at a given enthalpy.
include(ExternalProject)
set(ZEBPROPS_NATIVE_C_COMPILER cc CACHE STRING "C compiler of the native reference build")
set(ZEBPROPS_NATIVE_CXX_COMPILER c++ CACHE STRING "C++ compiler of the native reference build")
set(native ${PROJECT_BINARY_DIR}/native)
set(native_library ${native}/lib/${ZEBPROPS_zebprops_LINUX_FILE})
set(native_arrays ${native}/lib/${ZEBPROPS_zebprops_arrays_LINUX_FILE})
set(native_tool ${native}/bin/zebprops)
ExternalProject_Add(zebprops_native
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${native}
    CMAKE_ARGS
        -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_C_COMPILER=${ZEBPROPS_NATIVE_C_COMPILER}
        -DCMAKE_CXX_COMPILER=${ZEBPROPS_NATIVE_CXX_COMPILER}
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
        -DZEBPROPS_LIBRARY_ONLY=ON
        -DZEBPROPS_BUILD_TOOLS=ON
        -DZEBPROPS_BUILD_ARRAYS=ON
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${native_library} ${native_arrays} ${native_tool})

add_library(zebprops_native::library UNKNOWN IMPORTED GLOBAL)
set_target_properties(zebprops_native::library PROPERTIES IMPORTED_LOCATION ${native_library})
add_library(zebprops_native::arrays UNKNOWN IMPORTED GLOBAL)
set_target_properties(zebprops_native::arrays PROPERTIES IMPORTED_LOCATION ${native_arrays})
add_executable(zebprops_native::tool IMPORTED GLOBAL)
set_target_properties(zebprops_native::tool PROPERTIES IMPORTED_LOCATION ${native_tool})
foreach(target zebprops_native::library zebprops_native::arrays zebprops_native::tool)
    add_dependencies(${target} zebprops_native)
endforeach()
