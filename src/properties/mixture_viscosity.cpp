#include <cmath>

#include "../frame/component_data.h"
#include "../frame/math_baseline.h"
#include "count_guard.h"
#include "kernels.h"

namespace zebprops {
namespace {

// 1 / T0_k, each formed by a binary64 division. Evaluating it at compile
// time gives the same correctly rounded quotient as at run time and keeps
// four divisions off every call.
struct reciprocal_t0_table {
    double value[max_components];
};

constexpr reciprocal_t0_table reciprocal_t0 = [] {
    reciprocal_t0_table table{};
    for (std::int64_t k = 0; k < max_components; ++k) {
        table.value[k] = 1.0 / component_data[k].visc_t0;
    }
    return table;
}();

double component_viscosity(std::int64_t k, double reciprocal_t) {
    const double e = (reciprocal_t - reciprocal_t0.value[k]) * component_data[k].visc_b;
    return std::pow(visc_base, e);
}

}  // namespace

// log10(mu_k) = B_k (1/T - 1/T0_k); the mixture is the composition-weighted
// sum of the component values (linear mixing, not normalised), times 0.001.
void mixture_viscosity(const double* temperature, const double* /*second_state*/,
                       const double* composition, const std::int64_t* ncomp, double* result) {
    const std::int64_t n = *ncomp;
    if (settled_by_count(n, result)) return;

    const double r = 1.0 / *temperature;
    // Every component takes part, a zero entry too, as in the enthalpy.
    double s = composition[0] * component_viscosity(0, r);
    for (std::int64_t k = 1; k < n; ++k) {
        s += composition[k] * component_viscosity(k, r);
    }
    *result = s * visc_scale;
}

}  // namespace zebprops
