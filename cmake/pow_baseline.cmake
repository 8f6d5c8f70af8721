# pow's oldest symbol version in glibc, for the processors the library is
# built for on Linux. The library binds pow to it, so that it loads on every
# glibc from 2.17 on (current toolchains bind GLIBC_2.29, which dropped the
# SVID error-handling wrapper; both versions compute with the same core
# routine). Written here once: the library, the benchmark's floor and the
# test that compares the two versions all take it from the definition
# ZEBPROPS_POW_BASELINE.
set(ZEBPROPS_POW_BASELINE_DEFINITIONS)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
        set(ZEBPROPS_POW_BASELINE GLIBC_2.2.5)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        set(ZEBPROPS_POW_BASELINE GLIBC_2.17)
    endif()
endif()
if(ZEBPROPS_POW_BASELINE)
    set(ZEBPROPS_POW_BASELINE_DEFINITIONS ZEBPROPS_POW_BASELINE="${ZEBPROPS_POW_BASELINE}")
endif()
