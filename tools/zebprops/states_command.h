// eval --states: the properties of each state of a CSV file, in its order,
// as CSV or as JSON Lines, streamed a line at a time. Each output line
// carries the input line's other columns too: in CSV its fields in their
// order, then the results; in JSON Lines the other columns as strings,
// then eval's object. A state given by its enthalpy is answered at the
// temperature found for it, which CSV writes before the properties and
// JSON as the object's temperature.
#pragma once

#include <cstdio>
#include <string>

#include "host/routines.h"
#include "request.h"
#include "states_file.h"

namespace zebprops_tool {

// Whether the output in `format` can carry the input's other columns: none
// may have a name the output gives one of its own (in CSV a property's
// column, in JSON a key), and in JSON each must be named once, in UTF-8. On
// failure false, with one line in `error` naming the header's field.
bool check_columns(const states_file& input, output_format format, std::string& error);

// Writes one output line per state of `input` (opened, its header read and
// checked) to `out`. On a bad line false, with one line in `error`, once
// the lines before it are out (flushed, so that an error written next
// comes after them even on the same stream).
bool run_states(states_file& input, output_format format, const zebprops_host::routines& lib,
                std::FILE* out, std::string& error);

}  // namespace zebprops_tool
