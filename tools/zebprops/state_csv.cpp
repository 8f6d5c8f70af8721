/*
 * Writes states as CSV text into a buffer that the caller sizes beforehand with max_line_chars().
 * names_ and slots_ run in parallel: header() walks the first and put() the second, then both add
 * the found temperature, if any, and the properties, so header and lines stay aligned. Numbers
 * pass through per-column caches, which is why put() changes the object.
 */
#include "state_csv.h"

#include <utility>

#include "field_text.h"

namespace zebprops_tool {

state_csv::state_csv(std::vector<std::string> names, std::vector<int> slots, bool by_enthalpy)
    : names_(std::move(names)), slots_(std::move(slots)), by_enthalpy_(by_enthalpy) {}

state_csv::state_csv(std::size_t ncomp, bool by_enthalpy) : by_enthalpy_(by_enthalpy) {
    names_.push_back(by_enthalpy ? "enthalpy" : "temperature");
    slots_.push_back(states_file::temperature_slot);
    for (std::size_t k = 0; k < ncomp; ++k) {
        names_.push_back(states_file::component_name(k + 1));
        slots_.push_back(states_file::entry(k));
    }
}

std::string state_csv::header() const {
    std::string line;
    for (std::size_t c = 0; c < names_.size(); ++c) {
        if (c) line += ',';
        std::string field(max_csv_field_chars(names_[c].size()), '\0');
        field.resize(static_cast<std::size_t>(put_csv_field(field.data(), names_[c]) - field.data()));
        line += field;
    }
    if (by_enthalpy_) line += ",temperature";
    for (const property& p : single_result_properties) {
        line += ',';
        line += p.key;
    }
    return line + '\n';
}

std::size_t state_csv::max_line_chars() const {
    // The carried fields share one record, so its byte limit is expanded once for all of them; the
    // extra number is the temperature found from an enthalpy, and each number has room for its
    // comma.
    return max_csv_field_chars(states_file::max_line_bytes) + 3 * slots_.size() +
           (state_line_numbers + 1) * (max_number_chars + 1);
}

char* state_csv::put(char* out, const states_file::state& s, const std::string_view* fields,
                     const mixture_properties& p, double temperature) {
    for (std::size_t c = 0; c < slots_.size(); ++c) {
        if (c) *out++ = ',';
        const int slot = slots_[c];
        if (slot == states_file::carried) {
            out = put_csv_field(out, fields[c]);
        } else {
            // Slot 1 + k stands for composition entry k, so slot 1 reads s.x[0].
            const double value = slot == states_file::temperature_slot
                                     ? s.temperature
                                     : s.x[static_cast<std::size_t>(slot - 1)];
            // The cache is picked by slot, not by column position, so it follows its quantity in
            // whatever order the input has its columns.
            out = columns_[slot].put(out, value, s.shortest_texts[slot]);
        }
    }
    if (by_enthalpy_) {
        *out++ = ',';
        out = found_.put(out, temperature);
    }
    for (std::size_t k = 0; k < p.size(); ++k) {
        *out++ = ',';
        // Properties start after the places of the largest composition, so their caches don't move
        // when a state has fewer components.
        out = columns_[1 + zebprops_host::max_components + k].put(out, p[k]);
    }
    return out;
}

}  // namespace zebprops_tool
