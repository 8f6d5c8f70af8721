#pragma once

#include "command_line.h"
#include "host/routines.h"

namespace zebprops_tool {

using zebprops_host::routines;

// zebprops sweep --temperature FROM:TO:STEP --composition x1,..,xn
//                [--composition ...] [--format table|csv|json]
// Every property at each temperature of the range, for each composition in
// turn. Returns the process exit status.
int run_sweep(const command_line& line, const routines& lib);

// Validates sweep's options before any library is loaded; false with a
// one-line message on error.
bool check_sweep(const command_line& line, std::string& error);

}  // namespace zebprops_tool
