/*
 * Turns the program's arguments into a request in two steps. parse_command_line() first splits
 * them into one command word and a list of option and value texts, and only then do parse_eval()
 * or parse_sweep() check which options fit together and convert the texts to numbers. The first
 * problem found ends the parse with false and a message in `error`. That string must be empty on
 * entry, because the helpers also use it among themselves to tell a failure from an option that
 * was not given. After a false return the request may be partly filled.
 */
#include "command_line.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "error_text.h"
#include "host/state_layout.h"
#include "number_format.h"
#include "temperature_range.h"

namespace zebprops_tool {
namespace {

// takes_value decides whether the splitter consumes the following word, so a wrong entry here
// would shift the reading of everything after it.
struct known_option {
    const char* name;
    bool takes_value;
};

// Every option the tool knows; eval and sweep take the same ones.
constexpr known_option known_options[] = {
    {"library", true}, {"temperature", true}, {"composition", true},
    {"format", true},  {"help", false},       {"version", false},
    {"states", true},  {"separator", true},   {"enthalpy", true},
};

// Expects the name without its dashes and matches it whole, so abbreviations are unknown options.
// The result points into the constant table and stays valid; null means unknown.
const known_option* find_option(const std::string& name) {
    for (const known_option& option : known_options) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// The command line split into its words, before any value is interpreted.
struct words {
    std::string command;
    // A list of pairs rather than a map, so that repeats survive: sweep takes several
    // compositions, and single_value() can report a duplicate. --library, --help and --version are
    // dealt with during splitting and do not appear here.
    std::vector<std::pair<std::string, std::string>> options;  // in the order given
};

// Also serves as the test for whether an option was given at all: one given with an empty value
// still yields an element.
std::vector<std::string> values_of(const words& line, const std::string& name) {
    std::vector<std::string> values;
    for (const auto& [option, value] : line.options) {
        if (option == name) values.push_back(value);
    }
    return values;
}

// The one value of an option that may be given at most once; `error` is set
// when it was given more often.
std::optional<std::string> single_value(const words& line, const std::string& name,
                                        std::string& error) {
    // No value comes back both when the option is absent and when it is repeated, so a caller has
    // to look at `error` before it treats the option as absent.
    const std::vector<std::string> values = values_of(line, name);
    if (values.size() > 1) {
        error = "option --" + name + " given more than once";
        return std::nullopt;
    }
    if (values.empty()) return std::nullopt;
    return values.front();
}

struct format_name {
    std::string_view name;
    output_format format;
};

// Every output format by its name; "text" was eval's name for the table
// before sweep had one.
constexpr format_name format_names[] = {{"table", output_format::table},
                                        {"text", output_format::table},
                                        {"csv", output_format::csv},
                                        {"json", output_format::json}};

// --format, given at most once, as one of the names a command `accepts`
// (its first the default, which `out` keeps when --format is not given).
// Names the errors after `with_states` for eval --states.
bool read_format(const words& line, std::initializer_list<std::string_view> accepts,
                 bool with_states, output_format& out, std::string& error) {
    // `out` is written only when a name matches, so the caller stores its default there before
    // calling.
    const auto given = single_value(line, "format", error);
    if (!error.empty()) return false;
    if (!given) return true;
    const auto accepted = [&](std::string_view name) {
        return std::find(accepts.begin(), accepts.end(), name) != accepts.end();
    };
    for (const format_name& f : format_names) {
        // Being in the table is not enough: "text" is a known name, yet sweep does not accept it.
        if (*given == f.name && accepted(f.name)) {
            out = f.format;
            return true;
        }
    }
    // "table, csv or json": the names taken, the old alias left out.
    std::vector<std::string_view> shown;
    std::copy_if(accepts.begin(), accepts.end(), std::back_inserter(shown),
                 [](std::string_view name) { return name != "text"; });
    std::string names;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        // The last name is joined with "or", earlier ones with a comma. With three names, k = 1
        // gives ", " and k = 2 gives " or "; with two, k = 1 is already the last.
        if (k) names += k + 1 == shown.size() ? " or " : ", ";
        names += shown[k];
    }
    // Separates a real format that does not suit --states, such as table, from a name that exists
    // nowhere. Without --states both are reported as unknown.
    const bool known = std::any_of(std::begin(format_names), std::end(format_names),
                                   [&](const format_name& f) { return *given == f.name; });
    if (with_states && known) {
        error = "--format " + *given + " cannot be used with --states (" + names + ")";
    } else {
        error = "unknown format " + quoted(*given) + " (" + names +
                (with_states ? " with --states" : "") + ")";
    }
    return false;
}

// Still plain texts, because the temperature is a single number for eval but a range for sweep.
struct shared_options {
    std::optional<std::string> temperature;
    std::vector<std::string> compositions;
};

// The options both commands share; `repeat_composition` for sweep only,
// `temperature_optional` for eval with --enthalpy.
bool read_options(const words& line, bool repeat_composition, bool temperature_optional,
                  shared_options& out, std::string& error) {
    out.temperature = single_value(line, "temperature", error);
    if (!error.empty()) return false;
    if (repeat_composition) {
        out.compositions = values_of(line, "composition");
    } else if (const auto one = single_value(line, "composition", error)) {
        out.compositions.push_back(*one);
    }
    // A repeated --composition also leaves `one` empty, so this check must come before the one for
    // a missing composition or the wrong message would result.
    if (!error.empty()) return false;
    if (!out.temperature && !temperature_optional) {
        error = "missing option --temperature";
        return false;
    }
    // Once this has passed there is at least one composition, which lets parse_eval() take the
    // front one unchecked.
    if (out.compositions.empty()) {
        error = "missing option --composition";
        return false;
    }
    return true;
}

// --separator for eval --states: ',' (the default), ';' or a tab, by its
// name "tab" or as itself.
bool read_separator(const words& line, char& out, std::string& error) {
    const auto given = single_value(line, "separator", error);
    if (!error.empty()) return false;
    if (!given) return true;
    if (*given == "," || *given == ";" || *given == "\t") {
        out = given->front();
    } else if (*given == "tab") {
        out = '\t';
    } else {
        error = "unknown separator " + quoted(*given) + " (',', ';' or tab)";
        return false;
    }
    return true;
}

// eval --states FILE: the states come from the file, so neither of the
// options for one state may be given; the output is csv or json.
bool parse_eval_states(const words& line, const std::string& path, eval_request& out,
                       std::string& error) {
    // Mere presence is refused, before any value is read, so a malformed temperature is reported
    // here as a conflict and not as a bad number.
    for (const char* name : {"temperature", "enthalpy", "composition"}) {
        if (!values_of(line, name).empty()) {
            error = std::string("option --") + name + " cannot be used with --states";
            return false;
        }
    }
    if (!read_separator(line, out.separator, error)) return false;
    out.states = path;
    out.format = output_format::csv;
    return read_format(line, {"csv", "json"}, true, out.format, error);
}

bool parse_eval(const words& line, eval_request& out, std::string& error) {
    // Looked at first because --states changes which other options are allowed.
    const auto states = single_value(line, "states", error);
    if (!error.empty()) return false;
    if (states) return parse_eval_states(line, *states, out, error);
    if (!values_of(line, "separator").empty()) {
        error = "option --separator is for eval --states only";
        return false;
    }
    // The temperature, or the enthalpy whose temperature is sought.
    const auto enthalpy = single_value(line, "enthalpy", error);
    if (!error.empty()) return false;
    if (enthalpy) {
        // With --enthalpy a temperature is refused here, and read_options() below is then told not
        // to require one.
        if (!values_of(line, "temperature").empty()) {
            error = "options --temperature and --enthalpy cannot be used together";
            return false;
        }
        out.by_enthalpy = true;
    }
    shared_options given;
    if (!read_options(line, false, enthalpy.has_value(), given, error)) return false;
    // Without --enthalpy, read_options() has already failed if the temperature was missing, so the
    // dereference has a value.
    const std::string& text = enthalpy ? *enthalpy : *given.temperature;
    // One call serves both quantities: the text and the field it fills are chosen by the same
    // condition and must stay paired.
    const number_text read = parse_real(text, enthalpy ? out.enthalpy : out.temperature);
    if (read != number_text::number) {
        error = (enthalpy ? "enthalpy " : "temperature ") + refusal(quoted(text), read);
        return false;
    }
    if (!parse_composition(given.compositions.front(), out.composition, error)) return false;
    out.format = output_format::table;
    return read_format(line, {"table", "text", "csv", "json"}, false, out.format, error);
}

bool parse_sweep(const words& line, sweep_request& out, std::string& error) {
    // Options meant for eval are known to the splitter, so sweep has to refuse them itself;
    // otherwise they would be silently ignored.
    if (!values_of(line, "states").empty()) {
        error = "option --states is for eval only";
        return false;
    }
    if (!values_of(line, "separator").empty()) {
        error = "option --separator is for eval --states only";
        return false;
    }
    if (!values_of(line, "enthalpy").empty()) {
        error = "option --enthalpy is for eval only";
        return false;
    }
    shared_options given;
    if (!read_options(line, true, false, given, error)) return false;
    if (!parse_temperature_range(*given.temperature, out.temperatures, error)) return false;
    // Compositions keep the order of the command line, and the first bad one stops the loop.
    for (const std::string& text : given.compositions) {
        std::vector<double> entries;
        if (!parse_composition(text, entries, error)) return false;
        out.compositions.push_back(std::move(entries));
    }
    out.format = output_format::table;
    return read_format(line, {"table", "csv", "json"}, false, out.format, error);
}

}  // namespace

bool parse_command_line(int argc, char** argv, request& out, std::string& error) {
    // Clears what an earlier parse may have left in the request; `error` is not cleared.
    out = request{};
    words line;
    bool library_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help wins over whatever follows it, since later words are not looked at, but an error in
        // an earlier word has already returned.
        if (arg == "-h") {
            out.what = command::help;
            return true;
        }
        // A lone "-" is let through as an ordinary word. A negative number is caught here only
        // when it stands by itself; as an option's value it is consumed below.
        if (arg.size() > 1 && arg[0] == '-' && arg.rfind("--", 0) != 0) {
            error = "unknown option " + arg;
            return false;
        }
        if (arg.rfind("--", 0) != 0) {
            if (!line.command.empty()) {
                error = "unexpected argument '" + arg + "'";
                return false;
            }
            line.command = arg;
            continue;
        }
        std::string name = arg.substr(2), value;
        // Splits at the first '=' only, so --library=a=b gives the name "library" and the value
        // "a=b".
        const auto equals = name.find('=');
        const bool inline_value = equals != std::string::npos;
        if (inline_value) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const known_option* option = find_option(name);
        if (option == nullptr) {
            error = "unknown option --" + name;
            return false;
        }
        if (!option->takes_value) {
            if (inline_value) {
                error = "option --" + name + " takes no value";
                return false;
            }
            // The two options without a value are help and version, so anything but help is
            // version. An option added without a value needs its own case here.
            out.what = name == "help" ? command::help : command::version;
            return true;
        }
        if (!inline_value) {
            if (i + 1 == argc) {
                error = "option --" + name + " needs a value";
                return false;
            }
            // The next word is taken whatever it looks like. That makes "--enthalpy -500" work,
            // and also means "--temperature --format" takes "--format" as the temperature.
            value = argv[++i];
        }
        if (name == "library") {
            // A flag, because an empty path is a possible value and could not show that the option
            // was already given.
            if (library_given) {
                error = "option --library given more than once";
                return false;
            }
            library_given = true;
            out.library = value;
        } else {
            line.options.emplace_back(name, value);
        }
    }

    // No command is not an error at this level. Options given without one have been checked by
    // name but their values stay unread.
    if (line.command.empty()) {
        out.what = command::none;
        return true;
    }
    if (line.command == "help") {
        out.what = command::help;
        return true;
    }
    if (line.command == "eval") {
        out.what = command::eval;
        return parse_eval(line, out.eval, error);
    }
    if (line.command == "sweep") {
        out.what = command::sweep;
        return parse_sweep(line, out.sweep, error);
    }
    error = "unknown command '" + line.command + "'";
    return false;
}

bool parse_composition(const std::string& text, std::vector<double>& entries,
                       std::string& error) {
    entries.clear();
    // Caught here because the loop would otherwise see one empty entry and complain about that
    // instead.
    if (text.empty()) {
        error = "composition has no entries";
        return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For "0.5,0.25" the first comma is at 3, giving "0.5" and a new start of 4; no further
        // comma is found, so "0.25" runs to the end and the loop stops. A doubled or trailing
        // comma yields an empty item, which is refused as not a number.
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double value;
        const number_text read = parse_real(item, value);
        if (read != number_text::number) {
            error = "composition entry " + refusal(quoted(item), read);
            return false;
        }
        entries.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    static_assert(zebprops_host::max_components == 4, "the message below says four");
    // Counted after the whole text is read, so the message can give the full number of entries; a
    // malformed entry is therefore reported ahead of an excess.
    if (entries.size() > zebprops_host::max_components) {
        error = "composition has " + std::to_string(entries.size()) +
                " entries; the mixture has four components";
        return false;
    }
    return true;
}

}  // namespace zebprops_tool
