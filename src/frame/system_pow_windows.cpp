// Binds pow to the system C runtime's (msvcrt.dll), as the Linux build binds
// it to the C library's. MinGW-w64 otherwise links in a pow of its own that
// computes in x87 extended precision, so its results would depend on the
// x87 precision control of the host process: programs built by Microsoft's
// compilers run with 53-bit precision, and there that pow is off by several
// units in the last place. The system pow computes in SSE2 (the 32-bit
// runtime does so on every processor with SSE2, which this DLL requires)
// and gives the same bits whatever the host's floating-point control state.
// On 32-bit Windows it returns its result in the x87 register st(0), as
// every 32-bit function returning a double does; moving a double into and
// out of st(0) is exact.
//
// This definition is found before MinGW's archive is searched; it jumps
// through the import slot of msvcrt.dll's pow, which the runtime's import
// library provides (it provides no direct stub for pow). The slot is named
// __imp_ and the C name as the linker sees it: __imp_pow on 64-bit Windows,
// __imp__pow on 32-bit, whose C names carry a leading underscore.
#include <cmath>

#define ZEBPROPS_SYMBOL_TEXT(name) #name
#define ZEBPROPS_SYMBOL(prefix, name) ZEBPROPS_SYMBOL_TEXT(prefix) #name

extern "C" double (*const msvcrt_pow)(double, double) __asm__(
    "__imp_" ZEBPROPS_SYMBOL(__USER_LABEL_PREFIX__, pow));

extern "C" double pow(double base, double exponent) { return msvcrt_pow(base, exponent); }
