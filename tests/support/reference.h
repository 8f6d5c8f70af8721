// A plain reference for each single-result routine, written from the
// formulas in long double, carrying with every value a bound on how far a
// correct binary64 evaluation may lie from it. The bound follows the
// freedom an implementation has: sums in any order, the heat-capacity
// polynomial in any algebraically equal form, pow within an ulp. Operations
// whose order is fixed (the entry times d, the reciprocal temperature and
// the exponent of the viscosity terms) are done in binary64 exactly as
// written, so the reference and the library start from the same bits.
#pragma once

#include <cstdint>

#include "host/routines.h"

namespace zebprops_test {

using zebprops_host::routine;

struct reference_value {
    long double value = 0;
    long double error = 0;  // |library - value| may reach this
    // Some binary64 intermediate may overflow where long double does not:
    // the library may then give an infinity or NaN that the reference lacks.
    bool may_overflow = false;
    // A quotient by a value whose error bound reaches it, or an infinity
    // times a value whose sign is uncertain: no meaningful bound exists.
    bool ill_conditioned = false;
};

// The routine's value for count n (1 to 4) at temperature t with entries x.
reference_value reference(routine which, double t, const double* x, std::int64_t n);

}  // namespace zebprops_test
