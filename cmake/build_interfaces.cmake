# The library's flags as interface targets, for the project's own programs
# (the tool, the tests, the examples, the benchmarks, the fuzz targets, the
# Fortran module). Defined only when one of them is built, so that a
# project embedding zebprops gets no target but the library.
add_library(zebprops_floating_point INTERFACE)
target_compile_options(zebprops_floating_point INTERFACE ${ZEBPROPS_FLOATING_POINT_OPTIONS})
add_library(zebprops_warnings INTERFACE)
target_compile_options(zebprops_warnings INTERFACE ${ZEBPROPS_WARNING_OPTIONS})
add_library(zebprops_pow_baseline INTERFACE)
target_compile_definitions(zebprops_pow_baseline INTERFACE ${ZEBPROPS_POW_BASELINE_DEFINITIONS})
