#include "../frame/component_data.h"
#include "count_guard.h"
#include "kernels.h"

namespace zebprops {
namespace {

// Heat-capacity polynomial of one component, in nested form.
double heat_capacity(const component_row& c, double t) {
    return ((c.cp3 * t + c.cp2) * t + c.cp1) * t + c.cp0;
}

}  // namespace

// The polynomial is evaluated once at T and multiplied by T - t_ref; it is
// not integrated from t_ref. The composition is not normalised.
void mixture_enthalpy(const double* temperature, const double* /*second_state*/,
                      const double* composition, const std::int64_t* ncomp, double* result) {
    const std::int64_t n = *ncomp;
    if (settled_by_count(n, result)) return;

    const double t = *temperature;
    const double d = (t - t_ref) * enth_scale;
    // Every component takes part, a zero entry too: it turns an overflowed
    // polynomial into NaN rather than hiding it.
    double h = (composition[0] * d) * heat_capacity(component_data[0], t);
    for (std::int64_t k = 1; k < n; ++k) {
        h += (composition[k] * d) * heat_capacity(component_data[k], t);
    }
    *result = h;
}

}  // namespace zebprops
