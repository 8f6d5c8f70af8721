// eval's JSON object for one state, written once for eval and for each line
// of eval --states.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "number_format.h"
#include "state_properties.h"

namespace zebprops_tool {

// Room enough for any one object put_state_json() writes: its keys, its
// numbers and the molecular weights.
inline constexpr std::size_t max_state_json_chars =
    512 + (state_line_numbers + zebprops_host::max_components) * max_number_chars;

// Writes {"temperature": .., "composition": [..], then each property of the
// table by its key: "average_molecular_weight": .., "molecular_weights": ..,
// "density": .., "enthalpy": .., "viscosity": ..} at `out` (no newline) and
// returns the end. `weights` is the molecular weights as json_list() writes
// them: they depend on the length of the composition only, so a caller with
// many states renders them once.
char* put_state_json(char* out, double temperature, const double* x, std::size_t ncomp,
                     const mixture_properties& p, const std::string& weights);

// The same for a stream of states: each of the object's numbers is a column
// (the temperature, the composition's entries, the single-result
// properties) that formats only a value that changed since the last object.
class state_json_lines {
public:
    state_json_lines() { columns_.fill(column_text(true)); }

    // `shortest_texts` holds, for the temperature and each entry, the text
    // it was read from where that is its shortest form, else an empty view
    // (states_file::next()).
    char* put(char* out, double temperature, const double* x, std::size_t ncomp,
              const mixture_properties& p, const std::string& weights,
              const std::string_view* shortest_texts);

private:
    std::array<column_text, state_line_numbers> columns_;
};

}  // namespace zebprops_tool
