// eval's JSON object for one state, written once for eval and for each line
// of eval --states.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "number_format.h"
#include "state_properties.h"

namespace zebprops_tool {

// Room enough for any one object put_state_json() writes.
inline constexpr std::size_t max_state_json_chars = 512 + 16 * max_number_chars;

// Writes {"temperature": .., "composition": [..], "average_molecular_weight":
// .., "molecular_weights": .., "density": .., "enthalpy": .., "viscosity": ..}
// at `out` (no newline) and returns the end. `weights` is the molecular
// weights as json_list() writes them: they depend on the length of the
// composition only, so a caller with many states renders them once.
char* put_state_json(char* out, double temperature, const double* x, std::size_t ncomp,
                     const mixture_properties& p, const std::string& weights);

// The same for a stream of states: each of the object's numbers is a column
// (the temperature, the composition's entries, the four properties) that
// formats only a value that changed since the last object.
class state_json_lines {
public:
    // `shortest_texts` holds, for the temperature and each entry, the text
    // it was read from where that is its shortest form, else an empty view
    // (states_file::next()).
    char* put(char* out, double temperature, const double* x, std::size_t ncomp,
              const mixture_properties& p, const std::string& weights,
              const std::string_view* shortest_texts);

private:
    column_text columns_[1 + 4 + 4] = {
        column_text(true), column_text(true), column_text(true),
        column_text(true), column_text(true), column_text(true),
        column_text(true), column_text(true), column_text(true)};
};

}  // namespace zebprops_tool
