// eval --states: the properties of each state of a CSV file, in its order,
// as CSV or as JSON Lines, streamed a line at a time.
#pragma once

#include "host/routines.h"
#include "request.h"
#include "states_file.h"

namespace zebprops_tool {

// Writes one output line per state of `input` (opened, its header read).
// Returns the exit status: 0, or 2 after a bad line, whose one-line error
// goes to stderr once the lines before it are out.
int run_states(states_file& input, output_format format, const zebprops_host::routines& lib);

}  // namespace zebprops_tool
