// Command-line parsing for the host tool: a command, its --name value
// options, and the global --library option.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zebprops_tool {

struct command_line {
    std::string command;
    std::string library;  // empty: the default lookup
    std::vector<std::pair<std::string, std::string>> options;  // in the order given
    bool help = false;
};

// Parses argv; on failure returns false with a one-line message in `error`.
// `allowed` lists the option names (without "--") the command accepts.
bool parse_command_line(int argc, char** argv, command_line& out, std::string& error);

// Checks that every option given is one of `allowed`.
bool check_options(const command_line& line, const std::vector<std::string>& allowed,
                   std::string& error);

// The values given for one option, in order.
std::vector<std::string> values_of(const command_line& line, const std::string& name);

// The one value of an option that may be given at most once.
std::optional<std::string> single_value(const command_line& line, const std::string& name,
                                        std::string& error);

// A whole string as a binary64 ("nan" and "inf" accepted).
bool parse_real(const std::string& text, double& value);

// "x1,x2,..." with one to four entries.
bool parse_composition(const std::string& text, std::vector<double>& entries,
                       std::string& error);

}  // namespace zebprops_tool
