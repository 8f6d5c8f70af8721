// The CSV form of states, written once for eval --format csv and for each
// line of eval --states: a header of the input's columns and then the
// keys of the single-result properties, and for each state its fields in
// the order of those columns, then its properties. The temperature and
// the composition are written as the library received them (their
// shortest form); every other column's field is copied, quoted where it
// must be. A state given by its enthalpy has the temperature found after
// its columns, in a column `temperature` before the properties.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "number_format.h"
#include "state_properties.h"
#include "states_file.h"

namespace zebprops_tool {

class state_csv {
public:
    // Each column's name and slot (states_file::temperature_slot,
    // states_file::entry(k) or states_file::carried), and whether the
    // state's slot holds its enthalpy.
    state_csv(std::vector<std::string> names, std::vector<int> slots, bool by_enthalpy);

    // The columns of a state read from the command line: temperature (or
    // enthalpy), x1 .. xn.
    state_csv(std::size_t ncomp, bool by_enthalpy);

    // The header line, with its line end.
    std::string header() const;

    // Room enough for any one line put() writes, its carried fields making
    // up a record of at most states_file::max_line_bytes.
    std::size_t max_line_chars() const;

    // Writes the state's line (no line end) at `out` and returns its end;
    // `fields` holds every column's field (those of carried columns are
    // read), `temperature` the one found for a state given by its
    // enthalpy.
    char* put(char* out, const states_file::state& s, const std::string_view* fields,
              const mixture_properties& p, double temperature);

private:
    std::vector<std::string> names_;
    std::vector<int> slots_;
    bool by_enthalpy_;
    column_text columns_[state_line_numbers];
    column_text found_;
};

}  // namespace zebprops_tool
