#include "../frame/component_data.h"
#include "all_finite.h"
#include "count_guard.h"
#include "kernels.h"

namespace zebprops {
namespace {

double total_of(const double* x, std::int64_t n) {
    double total = x[0];
    for (std::int64_t k = 1; k < n; ++k) total += x[k];
    return total;
}

// Each entry is divided by the total before it meets its molecular weight,
// so a total that is infinite gives finite entries a zero share instead of
// a NaN from inf / inf.
double normalised_average(const double* x, std::int64_t n, double total) {
    double average = (x[0] / total) * component_data[0].molwt;
    for (std::int64_t k = 1; k < n; ++k) average += (x[k] / total) * component_data[k].molwt;
    return average;
}

// Four entries of at most DBL_MAX / 4 cannot sum past DBL_MAX.
constexpr double overflow_rescale = 0x1p-2;

}  // namespace

void average_molecular_weight(const double* composition, const std::int64_t* ncomp,
                              double* result) {
    const std::int64_t n = *ncomp;
    if (settled_by_count(n, result)) return;

    const double total = total_of(composition, n);
    if (std::isfinite(total) || !all_finite(composition, n)) {
        *result = normalised_average(composition, n, total);
        return;
    }

    // Finite entries whose total overflowed: the composition is in a scale
    // too large to sum, not meaningless. Scaling by a power of two is exact,
    // so this gives what the same composition gives in a smaller scale.
    double scaled[max_components];
    for (std::int64_t k = 0; k < n; ++k) scaled[k] = composition[k] * overflow_rescale;
    *result = normalised_average(scaled, n, total_of(scaled, n));
}

}  // namespace zebprops
