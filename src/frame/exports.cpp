// The exported boundary. Each adapter reads the positions it needs, turns
// them into element addresses and hands them to its kernel; it reads no
// real and checks nothing.
#include "zebprops.h"

#include "../properties/kernels.h"
#include "element_at.h"

#if defined(_WIN32)
#define ZEBPROPS_EXPORT  // exported by name and ordinal through the .def file
#else
#define ZEBPROPS_EXPORT __attribute__((visibility("default")))
#endif

using zebprops::element_at;

namespace {

// positions[0]: temperature, positions[1]: second state value, positions[2]:
// first composition entry.
struct state_elements {
    const double* temperature;
    const double* second_state;
    const double* composition;
};

state_elements resolve_state(const double* work, const std::int64_t* positions) {
    return {element_at(work, positions[0]), element_at(work, positions[1]),
            element_at(work, positions[2])};
}

}  // namespace

extern "C" {

ZEBPROPS_EXPORT void ZEBPROPS_CALL
QV72NL_ZEBAVMOLW(const double* work, const std::int64_t* ncomp, double* results,
                 const void* /* slot 4: not read */, const std::int64_t* composition_position,
                 const std::int64_t* result_position, const void* /* slot 7: not read */) {
    zebprops::average_molecular_weight(element_at(work, *composition_position), ncomp,
                                       element_at(results, *result_position));
}

ZEBPROPS_EXPORT void ZEBPROPS_CALL
QV72NL_ZEBDMASS(const double* work, const std::int64_t* ncomp, double* results,
                const void* /* slot 4: not read */, const std::int64_t* positions,
                const std::int64_t* result_position, const void* /* slot 7: not read */) {
    const state_elements state = resolve_state(work, positions);
    zebprops::mixture_mass_density(state.temperature, state.second_state, state.composition,
                                   ncomp, element_at(results, *result_position));
}

ZEBPROPS_EXPORT void ZEBPROPS_CALL
QV72NL_ZEBENTH(const double* work, const std::int64_t* ncomp, double* results,
               const void* /* slot 4: not read */, const std::int64_t* positions,
               const std::int64_t* result_position, const void* /* slot 7: not read */) {
    const state_elements state = resolve_state(work, positions);
    zebprops::mixture_enthalpy(state.temperature, state.second_state, state.composition,
                               ncomp, element_at(results, *result_position));
}

ZEBPROPS_EXPORT void ZEBPROPS_CALL
QV72NL_ZEBMOLWTS(const void* /* slot 1: not read */, const void* /* slot 2: not read */,
                 double* results, const std::int64_t* ncomp,
                 const void* /* slot 5: not read */, const std::int64_t* result_position,
                 const void* /* slot 7: not read */) {
    zebprops::component_molecular_weights(element_at(results, *result_position), ncomp);
}

ZEBPROPS_EXPORT void ZEBPROPS_CALL
QV72NL_ZEBVISC(const double* work, const std::int64_t* ncomp, double* results,
               const void* /* slot 4: not read */, const std::int64_t* positions,
               const std::int64_t* result_position, const void* /* slot 7: not read */) {
    const state_elements state = resolve_state(work, positions);
    zebprops::mixture_viscosity(state.temperature, state.second_state, state.composition,
                                ncomp, element_at(results, *result_position));
}

}  // extern "C"
