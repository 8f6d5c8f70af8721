# Cross-compiles for 32-bit Windows with Debian's MinGW-w64 compilers
# (package g++-mingw-w64-i686-posix), for 32-bit hosts such as 32-bit Office.
# The processor name is one that cmake/floating_point_discipline.cmake knows
# as x86, so every double operation is compiled to SSE2 rather than x87.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(mingw_triplet i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
