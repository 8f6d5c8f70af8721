#include "command_line.h"

#include <algorithm>
#include <charconv>

namespace zebprops_tool {

bool parse_command_line(int argc, char** argv, command_line& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            if (!out.command.empty()) {
                error = "unexpected argument '" + arg + "'";
                return false;
            }
            out.command = arg;
            continue;
        }
        std::string name = arg.substr(2), value;
        const auto equals = name.find('=');
        if (equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            error = "option --" + name + " needs a value";
            return false;
        }
        if (name == "library") {
            out.library = value;
        } else {
            out.options.emplace_back(name, value);
        }
    }
    return true;
}

bool check_options(const command_line& line, const std::vector<std::string>& allowed,
                   std::string& error) {
    for (const auto& [name, value] : line.options) {
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            error = "unknown option --" + name + " for '" + line.command + "'";
            return false;
        }
    }
    return true;
}

std::vector<std::string> values_of(const command_line& line, const std::string& name) {
    std::vector<std::string> values;
    for (const auto& [option, value] : line.options) {
        if (option == name) values.push_back(value);
    }
    return values;
}

std::optional<std::string> single_value(const command_line& line, const std::string& name,
                                        std::string& error) {
    const std::vector<std::string> values = values_of(line, name);
    if (values.size() > 1) {
        error = "option --" + name + " given more than once";
        return std::nullopt;
    }
    if (values.empty()) return std::nullopt;
    return values.front();
}

bool parse_real(const std::string& text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no sign
    if (first == last) return false;
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last;
}

bool parse_composition(const std::string& text, std::vector<double>& entries,
                       std::string& error) {
    entries.clear();
    if (text.empty()) {
        error = "composition has no entries";
        return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double value;
        if (!parse_real(item, value)) {
            error = "composition entry '" + item + "' is not a number";
            return false;
        }
        entries.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (entries.size() > 4) {
        error = "composition has " + std::to_string(entries.size()) +
                " entries; the mixture has four components";
        return false;
    }
    return true;
}

}  // namespace zebprops_tool
