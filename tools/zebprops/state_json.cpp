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

// The object, with each number written by put_number(k, out, value), k the
// number's place in a state's line (state_line_numbers): 0 the temperature,
// 1 + j composition entry j, then the single-result properties.
template <class PutNumber>
char* put_object(char* out, double temperature, const double* x, std::size_t ncomp,
                 const mixture_properties& p, const std::string& weights,
                 PutNumber put_number) {
    out = put_text(out, "{\"temperature\": ");
    out = put_number(0, out, temperature);
    out = put_text(out, ", \"composition\": [");
    for (std::size_t k = 0; k < ncomp; ++k) {
        if (k) out = put_text(out, ", ");
        out = put_number(1 + k, out, x[k]);
    }
    out = put_text(out, "]");
    std::size_t k = 0;
    for (const property& row : property_table) {
        out = put_text(out, ", \"");
        out = put_text(out, row.key.data(), row.key.size());
        if (one_per_state(row)) {
            out = put_text(out, "\": ");
            out = put_number(1 + zebprops_host::max_components + k, out, p[k]);
            ++k;
        } else {
            out = put_text(out, "s\": ");
            out = put_text(out, weights.data(), weights.size());
        }
    }
    return put_text(out, "}");
}

}  // namespace

char* put_state_json(char* out, double temperature, const double* x, std::size_t ncomp,
                     const mixture_properties& p, const std::string& weights) {
    return put_object(out, temperature, x, ncomp, p, weights,
                      [](std::size_t, char* at, double value) { return put_json_number(at, value); });
}

char* state_json_lines::put(char* out, double temperature, const double* x, std::size_t ncomp,
                            const mixture_properties& p, const std::string& weights,
                            const std::string_view* shortest_texts) {
    return put_object(out, temperature, x, ncomp, p, weights,
                      [this, ncomp, shortest_texts](std::size_t k, char* at, double value) {
                          return k <= ncomp ? columns_[k].put(at, value, shortest_texts[k])
                                            : columns_[k].put(at, value);
                      });
}

}  // namespace zebprops_tool
