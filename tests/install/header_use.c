/* Compiled as C99 and as C++ with every warning an error: the installed
 * header must be clean in both languages, survive a second inclusion, and
 * declare each routine with the pointer type a host resolving it by name
 * uses (a mismatch is a diagnostic in C and an error in C++). */
#include <zebprops.h>
#include <zebprops.h>

extern const zebprops_mixture_fn zebprops_mixture_routines[4];
const zebprops_mixture_fn zebprops_mixture_routines[4] = {
    QV72NL_ZEBAVMOLW, QV72NL_ZEBDMASS, QV72NL_ZEBENTH, QV72NL_ZEBVISC};

extern const zebprops_molwts_fn zebprops_molwts_routine;
const zebprops_molwts_fn zebprops_molwts_routine = QV72NL_ZEBMOLWTS;
