/*
 * Forwards one state to the host layer, with the canary as filler.
 */
#include "support/calls.h"

namespace zebprops_test {

double call(routine r, std::int64_t ncomp, double temperature, const composition& x) {
    return zebprops_host::call(library(), r, ncomp, {temperature, x}, canary);
}

}  // namespace zebprops_test
