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

double call(routine r, std::int64_t ncomp, double temperature, const composition& x) {
    const double work[6] = {temperature, 0.0, x[0], x[1], x[2], x[3]};
    const std::int64_t positions[3] = {1, 2, 3};
    const std::int64_t result_position = 1;
    double result[1] = {-1.0};
    const routines& lib = library();
    switch (r) {
        case routine::avmolw:
            lib.avmolw(work, &ncomp, result, nullptr, &positions[2], &result_position, nullptr);
            break;
        case routine::dmass:
            lib.dmass(work, &ncomp, result, nullptr, positions, &result_position, nullptr);
            break;
        case routine::enth:
            lib.enth(work, &ncomp, result, nullptr, positions, &result_position, nullptr);
            break;
        case routine::visc:
            lib.visc(work, &ncomp, result, nullptr, positions, &result_position, nullptr);
            break;
    }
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
