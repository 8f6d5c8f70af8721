#include "support/calls.h"

namespace zebprops_test {

double call(routine r, std::int64_t ncomp, double temperature, const composition& x) {
    const double work[6] = {temperature, 0.0, x[0], x[1], x[2], x[3]};
    const std::int64_t positions[3] = {1, 2, 3};
    const std::int64_t result_position = 1;
    double result[1] = {canary};
    single_result(r)(work, &ncomp, result, nullptr, zebprops_host::slot5(r, positions),
                     &result_position, nullptr);
    return result[0];
}

}  // namespace zebprops_test
