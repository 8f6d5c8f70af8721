/*
 * Builds a state's JSON object directly in a caller's buffer, which must already have the room
 * given by max_state_json_chars or max_line_chars(). put_object() alone fixes the keys' order and
 * punctuation; its two callers pass in how a number is written and what precedes the temperature.
 * put_state_json() formats each number afresh, while state_json_lines keeps a cache per number and
 * keys escaped once, so one instance should serve a whole stream.
 */
#include "state_json.h"

#include <cstring>
#include <utility>

#include "field_text.h"

namespace zebprops_tool {
namespace {

char* put_text(char* out, const char* text, std::size_t size) {
    std::memcpy(out, text, size);
    return out + size;
}

// For string literals: n counts the terminating NUL, which must not reach the output, so "{" has n
// = 2 and writes one byte.
template <std::size_t n>
char* put_text(char* out, const char (&text)[n]) {
    return put_text(out, text, n - 1);
}

// The object, with each number written by put_number(k, out, value), k the
// number's place in a state's line (state_line_numbers): 0 the temperature,
// 1 + j composition entry j, then the single-result properties;
// put_first(out) writes what stands between its '{' and its first key.
template <class PutFirst, class PutNumber>
char* put_object(char* out, PutFirst put_first, double temperature, const double* x,
                 std::size_t ncomp, const mixture_properties& p, const std::string& weights,
                 PutNumber put_number) {
    out = put_first(put_text(out, "{"));
    out = put_text(out, "\"temperature\": ");
    out = put_number(0, out, temperature);
    out = put_text(out, ", \"composition\": [");
    for (std::size_t k = 0; k < ncomp; ++k) {
        if (k) out = put_text(out, ", ");
        out = put_number(1 + k, out, x[k]);
    }
    out = put_text(out, "]");
    // k counts single-result rows only, because p has no entry for the molecular weights. With
    // average_molecular_weight, molecular_weights and density in that order, density is the third
    // row but reads p[1].
    std::size_t k = 0;
    for (const property& row : property_table) {
        out = put_text(out, ", \"");
        out = put_text(out, row.key.data(), row.key.size());
        if (one_per_state(row)) {
            out = put_text(out, "\": ");
            out = put_number(1 + zebprops_host::max_components + k, out, p[k]);
            ++k;
        } else {
            // The "s" makes the key plural, and the weights go in unquoted because they are
            // already a JSON array.
            out = put_text(out, "s\": ");
            out = put_text(out, weights.data(), weights.size());
        }
    }
    return put_text(out, "}");
}

}  // namespace

char* put_state_json(char* out, double temperature, const double* x, std::size_t ncomp,
                     const mixture_properties& p, const std::string& weights) {
    return put_object(out, [](char* at) { return at; }, temperature, x, ncomp, p, weights,
                      [](std::size_t, char* at, double value) { return put_json_number(at, value); });
}

state_json_lines::state_json_lines(std::vector<std::size_t> carried,
                                   const std::vector<std::string>& names)
    : carried_(std::move(carried)) {
    // Default-made columns would write a bare nan or inf, which JSON does not allow, so each is
    // replaced by one in JSON form.
    columns_.fill(column_text(true));
    for (const std::size_t c : carried_) {
        // The two extra characters hold the colon and space, so put() can copy a key whole;
        // keys_[k] belongs to carried_[k].
        std::string key(max_json_string_chars(names[c].size()) + 2, '\0');
        char* end = put_json_string(key.data(), names[c]);
        *end++ = ':';
        *end++ = ' ';
        key.resize(static_cast<std::size_t>(end - key.data()));
        keys_size_ += key.size();
        keys_.push_back(std::move(key));
    }
}

std::size_t state_json_lines::max_line_chars() const {
    return max_state_json_chars + keys_size_ + 2 * carried_.size() +
           max_json_string_chars(states_file::max_line_bytes);
}

char* state_json_lines::put(char* out, const states_file::state& s, std::size_t ncomp,
                            const mixture_properties& p, const std::string& weights,
                            const std::string_view* fields) {
    // The carried fields go first, between the '{' and the temperature.
    const auto put_carried = [this, fields](char* at) {
        // Even the last carried field ends in a comma, since the temperature's key follows it;
        // with none carried, nothing is written.
        for (std::size_t k = 0; k < carried_.size(); ++k) {
            at = put_text(at, keys_[k].data(), keys_[k].size());
            at = put_json_string(at, fields[carried_[k]]);
            at = put_text(at, ", ");
        }
        return at;
    };
    return put_object(out, put_carried, s.temperature, s.x.data(), ncomp, p, weights,
                      [this, ncomp, &s](std::size_t k, char* at, double value) {
                          // Places up to ncomp are the temperature and the entries, which may have
                          // an input text to copy. Properties are computed and start at 1 +
                          // max_components, beyond any valid ncomp.
                          return k <= ncomp ? columns_[k].put(at, value, s.shortest_texts[k])
                                            : columns_[k].put(at, value);
                      });
}

}  // namespace zebprops_tool
