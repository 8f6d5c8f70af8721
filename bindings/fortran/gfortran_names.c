/* The five routines under the external names gfortran gives them by default.
 *
 * gfortran lowercases the name of an external procedure and appends an
 * underscore, so a legacy host's CALL QV72NL_ZEBVISC(...) asks the linker
 * for qv72nl_zebvisc_. Each entry here forwards its seven addresses
 * unchanged to the library's routine: the argument convention (everything
 * by reference, no hidden arguments, since no argument is CHARACTER) is
 * already Fortran's own. These names live in this static library, linked
 * into the host (-lzebprops_fortran -lzebprops), so the shared library
 * keeps exporting its five routines and nothing else. */
#include "zebprops.h"

void qv72nl_zebavmolw_(const double *work, const int64_t *ncomp, double *results,
                       const void *unread4, const int64_t *composition_position,
                       const int64_t *result_position, const void *unread7);
void qv72nl_zebdmass_(const double *work, const int64_t *ncomp, double *results,
                      const void *unread4, const int64_t *positions,
                      const int64_t *result_position, const void *unread7);
void qv72nl_zebenth_(const double *work, const int64_t *ncomp, double *results,
                     const void *unread4, const int64_t *positions,
                     const int64_t *result_position, const void *unread7);
void qv72nl_zebmolwts_(const void *unread1, const void *unread2, double *results,
                       const int64_t *ncomp, const void *unread5,
                       const int64_t *result_position, const void *unread7);
void qv72nl_zebvisc_(const double *work, const int64_t *ncomp, double *results,
                     const void *unread4, const int64_t *positions,
                     const int64_t *result_position, const void *unread7);

void qv72nl_zebavmolw_(const double *work, const int64_t *ncomp, double *results,
                       const void *unread4, const int64_t *composition_position,
                       const int64_t *result_position, const void *unread7) {
    QV72NL_ZEBAVMOLW(work, ncomp, results, unread4, composition_position, result_position,
                     unread7);
}

void qv72nl_zebdmass_(const double *work, const int64_t *ncomp, double *results,
                      const void *unread4, const int64_t *positions,
                      const int64_t *result_position, const void *unread7) {
    QV72NL_ZEBDMASS(work, ncomp, results, unread4, positions, result_position, unread7);
}

void qv72nl_zebenth_(const double *work, const int64_t *ncomp, double *results,
                     const void *unread4, const int64_t *positions,
                     const int64_t *result_position, const void *unread7) {
    QV72NL_ZEBENTH(work, ncomp, results, unread4, positions, result_position, unread7);
}

void qv72nl_zebmolwts_(const void *unread1, const void *unread2, double *results,
                       const int64_t *ncomp, const void *unread5,
                       const int64_t *result_position, const void *unread7) {
    QV72NL_ZEBMOLWTS(unread1, unread2, results, ncomp, unread5, result_position, unread7);
}

void qv72nl_zebvisc_(const double *work, const int64_t *ncomp, double *results,
                     const void *unread4, const int64_t *positions,
                     const int64_t *result_position, const void *unread7) {
    QV72NL_ZEBVISC(work, ncomp, results, unread4, positions, result_position, unread7);
}
