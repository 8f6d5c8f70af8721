// eval's JSON object for one state, written once for eval and for each line
// of eval --states.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "number_format.h"
#include "state_properties.h"
#include "states_file.h"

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

// The same for a stream of states, each object led by the fields of the
// input's carried columns as strings, keyed by their names: each of the
// object's numbers is a column (the temperature, the composition's
// entries, the single-result properties) that formats only a value that
// changed since the last object.
class state_json_lines {
public:
    // The input's columns that are carried along, by their place and name
    // (UTF-8 text, each name once).
    state_json_lines(std::vector<std::size_t> carried, const std::vector<std::string>& names);

    // Room enough for any one object put() writes, its carried fields
    // making up a record of at most states_file::max_line_bytes.
    std::size_t max_line_chars() const;

    // `fields` holds every column's field (UTF-8 text where carried);
    // `s.shortest_texts` the text the temperature and each entry were read
    // from where that is its shortest form (states_file::next()).
    char* put(char* out, const states_file::state& s, std::size_t ncomp,
              const mixture_properties& p, const std::string& weights,
              const std::string_view* fields);

private:
    std::vector<std::size_t> carried_;
    std::vector<std::string> keys_;  // "NAME": , as JSON writes it
    std::size_t keys_size_ = 0;
    std::array<column_text, state_line_numbers> columns_;
};

}  // namespace zebprops_tool
