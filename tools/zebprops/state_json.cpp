#include "state_json.h"

#include <cstring>

namespace zebprops_tool {
namespace {

char* put_text(char* out, const char* text, std::size_t size) {
    std::memcpy(out, text, size);
    return out + size;
}

template <std::size_t n>
char* put_text(char* out, const char (&text)[n]) {
    return put_text(out, text, n - 1);
}

}  // namespace

char* put_state_json(char* out, double temperature, const double* x, std::size_t ncomp,
                     const mixture_properties& p, const std::string& weights) {
    out = put_text(out, "{\"temperature\": ");
    out = put_json_number(out, temperature);
    out = put_text(out, ", \"composition\": [");
    for (std::size_t k = 0; k < ncomp; ++k) {
        if (k) out = put_text(out, ", ");
        out = put_json_number(out, x[k]);
    }
    out = put_text(out, "], \"average_molecular_weight\": ");
    out = put_json_number(out, p.average_molecular_weight);
    out = put_text(out, ", \"molecular_weights\": ");
    out = put_text(out, weights.data(), weights.size());
    out = put_text(out, ", \"density\": ");
    out = put_json_number(out, p.density);
    out = put_text(out, ", \"enthalpy\": ");
    out = put_json_number(out, p.enthalpy);
    out = put_text(out, ", \"viscosity\": ");
    out = put_json_number(out, p.viscosity);
    return put_text(out, "}");
}

}  // namespace zebprops_tool
