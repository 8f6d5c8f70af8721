// Binds the math library's pow to its oldest symbol version, so the library
// loads on every glibc from 2.17 on. Current toolchains bind pow to
// GLIBC_2.29, the version that dropped the SVID error-handling wrapper;
// both versions compute with the same core routine, so the values are the
// same bits (a test compares them). The version for each processor is
// ZEBPROPS_POW_BASELINE (cmake/pow_baseline.cmake). Include this in every
// source that calls pow.
#pragma once

#if defined(ZEBPROPS_POW_BASELINE)
__asm__(".symver pow,pow@" ZEBPROPS_POW_BASELINE);
#endif
