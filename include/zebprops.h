/*
 * zebprops: physical properties of one fixed four-component liquid mixture.
 *
 * Five routines in the manner of a numerical subroutine library. Every
 * argument is passed by reference, counts and positions included; nothing is
 * returned; each result is written in place into the host's result vector.
 * Positions are 1-based: position p is the element at zero-based offset p - 1.
 *
 * Every routine has seven slots. A slot marked "not read" is never
 * dereferenced: pass NULL or any address. Slot 7 is never read by any routine.
 *
 *   slot  QV72NL_ZEBAVMOLW       ZEBDMASS / ZEBENTH / ZEBVISC  QV72NL_ZEBMOLWTS
 *   1     work                   work                          not read
 *   2     ncomp                  ncomp                         not read
 *   3     results                results                       results
 *   4     not read               not read                      ncomp
 *   5     composition_position   positions[3]                  not read
 *   6     result_position        result_position               result_position
 *   7     not read               not read                      not read
 *
 * work            the host's state vector (read only): the temperature in
 *                 kelvin and ncomp consecutive composition entries, at
 *                 positions the host chooses.
 * ncomp           number of composition entries read (or, for
 *                 QV72NL_ZEBMOLWTS, of result elements written); 1 to 4.
 * positions       three integers: [0] position of the temperature in work,
 *                 [1] position of a second state value that no routine reads
 *                 (any integer is accepted), [2] position of the first
 *                 composition entry.
 * composition_position  one integer: position of the first composition entry.
 * result_position position in results of the first element written.
 *
 * Component k is composition entry k. The composition may be in any scale.
 * work and results may be the same vector: every input is read before the
 * result is written. Nothing is validated and no error is reported; degenerate
 * inputs give the IEEE result (NaN or infinity) of the formula.
 *
 * ncomp <= 0:  the four single-result routines write 0.0 and read no real;
 *              QV72NL_ZEBMOLWTS writes nothing.
 * ncomp > 4:   outside the contract. The four single-result routines write a
 *              quiet NaN and read no real; QV72NL_ZEBMOLWTS writes the four
 *              molecular weights and nothing beyond.
 *
 * The routines keep no state, allocate nothing, perform no I/O and may be
 * called from any number of threads at once.
 */
#ifndef ZEBPROPS_H
#define ZEBPROPS_H

#include <stdint.h>

/* The calling convention of the five routines and of the pointer types.
 * 64-bit Windows and every other platform have one convention, so the macro
 * is empty there. 32-bit Windows has two, and the DLL is built in each:
 * __stdcall by default, the convention of VBA's Declare (the callee removes
 * the arguments); __cdecl when the host defines ZEBPROPS_CDECL before
 * including this header, to use the cdecl build (the caller removes them).
 * A host declared for the other convention than its DLL corrupts its stack. */
#if defined(_WIN32) && !defined(_WIN64)
#if defined(ZEBPROPS_CDECL)
#define ZEBPROPS_CALL __cdecl
#else
#define ZEBPROPS_CALL __stdcall
#endif
#else
#define ZEBPROPS_CALL
#endif

/* The mixture's number of components: the largest ncomp any routine
 * honours, and the length of a full composition. */
#define ZEBPROPS_MAX_COMPONENTS 4

#ifdef __cplusplus
extern "C" {
#endif

/* Average molecular weight (kg/kmol) of the composition, normalised by its sum.
 * Writes one element. */
void ZEBPROPS_CALL QV72NL_ZEBAVMOLW(const double *work, const int64_t *ncomp,
                                    double *results, const void *unread4,
                                    const int64_t *composition_position,
                                    const int64_t *result_position, const void *unread7);

/* Mass density (kg/m^3): the mass-fraction-weighted mean of the component
 * densities. Reads no temperature. Writes one element. */
void ZEBPROPS_CALL QV72NL_ZEBDMASS(const double *work, const int64_t *ncomp,
                                   double *results, const void *unread4,
                                   const int64_t *positions, const int64_t *result_position,
                                   const void *unread7);

/* Enthalpy from the ice point (kJ/mol of the composition's basis); the
 * composition is not normalised. Writes one element. */
void ZEBPROPS_CALL QV72NL_ZEBENTH(const double *work, const int64_t *ncomp, double *results,
                                  const void *unread4, const int64_t *positions,
                                  const int64_t *result_position, const void *unread7);

/* Molecular weights (kg/kmol) of components 1 to ncomp, written to elements
 * result_position .. result_position + ncomp - 1. Reads no state. */
void ZEBPROPS_CALL QV72NL_ZEBMOLWTS(const void *unread1, const void *unread2,
                                    double *results, const int64_t *ncomp,
                                    const void *unread5, const int64_t *result_position,
                                    const void *unread7);

/* Viscosity (Pa s) at the temperature; the composition is not normalised.
 * Writes one element. */
void ZEBPROPS_CALL QV72NL_ZEBVISC(const double *work, const int64_t *ncomp, double *results,
                                  const void *unread4, const int64_t *positions,
                                  const int64_t *result_position, const void *unread7);

/* Pointer types for hosts that resolve the routines by name.
 * zebprops_mixture_fn: QV72NL_ZEBAVMOLW, QV72NL_ZEBDMASS, QV72NL_ZEBENTH,
 *                      QV72NL_ZEBVISC (slot 5 is one integer for ZEBAVMOLW,
 *                      three for the others).
 * zebprops_molwts_fn:  QV72NL_ZEBMOLWTS. */
typedef void (ZEBPROPS_CALL *zebprops_mixture_fn)(const double *work, const int64_t *ncomp,
                                                  double *results, const void *unread4,
                                                  const int64_t *positions,
                                                  const int64_t *result_position,
                                                  const void *unread7);
typedef void (ZEBPROPS_CALL *zebprops_molwts_fn)(const void *unread1, const void *unread2,
                                                 double *results, const int64_t *ncomp,
                                                 const void *unread5,
                                                 const int64_t *result_position,
                                                 const void *unread7);

#ifdef __cplusplus
}
#endif

#endif /* ZEBPROPS_H */
