# Results must be the same bits whatever builds them: binary64 arithmetic in
# exactly the order the source writes it, no fused multiply-add, no x87
# extended precision, no value-changing optimisation.
set(ZEBPROPS_FLOATING_POINT_OPTIONS
    -ffp-contract=off
    -fno-fast-math
    -fno-unsafe-math-optimizations)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    list(APPEND ZEBPROPS_FLOATING_POINT_OPTIONS -msse2 -mfpmath=sse)
endif()

# Warnings that catch the faults this library cares about; a float figure
# widened by accident shows up under -Wdouble-promotion. Whether they stop
# the build is the builder's choice: the project's presets set
# CMAKE_COMPILE_WARNING_AS_ERROR, so a project embedding zebprops is not
# broken by a warning that its newer compiler adds.
set(ZEBPROPS_WARNING_OPTIONS -Wall -Wextra -Wdouble-promotion)
