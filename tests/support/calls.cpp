#include "calls.h"

#include <charconv>
#include <cstdio>

namespace zebprops_test {

const char* name_of(routine r) {
    switch (r) {
        case routine::avmolw: return "QV72NL_ZEBAVMOLW";
        case routine::dmass: return "QV72NL_ZEBDMASS";
        case routine::enth: return "QV72NL_ZEBENTH";
        case routine::visc: return "QV72NL_ZEBVISC";
    }
    return "?";
}

zebprops_mixture_fn mixture_routine(routine r) {
    const routines& lib = library();
    switch (r) {
        case routine::avmolw: return lib.avmolw;
        case routine::dmass: return lib.dmass;
        case routine::enth: return lib.enth;
        case routine::visc: return lib.visc;
    }
    return nullptr;
}

double call(routine r, std::int64_t ncomp, double temperature, const composition& x) {
    const double work[6] = {temperature, 0.0, x[0], x[1], x[2], x[3]};
    const std::int64_t positions[3] = {1, 2, 3};
    const std::int64_t result_position = 1;
    double result[1] = {-1.0};
    // Slot 5 of the average molecular weight is the composition position alone.
    const std::int64_t* slot5 = (r == routine::avmolw) ? &positions[2] : positions;
    mixture_routine(r)(work, &ncomp, result, nullptr, slot5, &result_position, nullptr);
    return result[0];
}

std::string describe(double v) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    char hex[32];
    std::snprintf(hex, sizeof hex, " (0x%016llx)", static_cast<unsigned long long>(bits_of(v)));
    return std::string(text, end) + hex;
}

}  // namespace zebprops_test
