// Binds the math library's pow to its oldest version, so the library loads
// on every glibc from 2.17 on. Current toolchains bind pow to GLIBC_2.29,
// the version that dropped the SVID error-handling wrapper; both versions
// compute with the same core routine, so the values are the same bits (a
// test compares them). Include this in every source that calls pow.
#pragma once

#if defined(__linux__) && defined(__GLIBC__)
#if defined(__x86_64__)
__asm__(".symver pow,pow@GLIBC_2.2.5");
#elif defined(__aarch64__)
__asm__(".symver pow,pow@GLIBC_2.17");
#endif
#endif
