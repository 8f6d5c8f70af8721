#pragma once

#include "command_line.h"
#include "host/routines.h"

namespace zebprops_tool {

using zebprops_host::routines;

// zebprops eval --temperature K --composition x1,..,xn [--format text|json]
// Returns the process exit status.
int run_eval(const command_line& line, const routines& lib, const std::string& library_path);

// Validates eval's options before any library is loaded; false with a
// one-line message on error.
bool check_eval(const command_line& line, std::string& error);

}  // namespace zebprops_tool
