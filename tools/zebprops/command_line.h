// The command line, read once into a request: a command, the global
// --library option, and the command's options as typed values.
//
// Options take their value as the next argument or after '=' (--format=json),
// and may come before or after the command. --help, -h and --version take no
// value and answer at once, whatever follows them.
#pragma once

#include <string>
#include <vector>

#include "request.h"

namespace zebprops_tool {

// Parses argv into `out`; on failure returns false with a one-line message
// in `error` (an unknown option or command, a missing or repeated option, a
// value that does not parse).
bool parse_command_line(int argc, char** argv, request& out, std::string& error);

// "x1,x2,..." with one to four entries.
bool parse_composition(const std::string& text, std::vector<double>& entries,
                       std::string& error);

}  // namespace zebprops_tool
