/*
 * Streams states from an input table to CSV or JSON Lines, one output line per state. A check on
 * the header first refuses carried columns whose names would clash with the output's own. The run
 * then loops: the reader parses a record, an enthalpy is turned into a temperature where the
 * header asks for it, the properties are evaluated, and a formatter fills one reused line buffer.
 * Errors travel back as a false result with text in `error`.
 */
#include "states_command.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "field_text.h"
#include "number_format.h"
#include "state_csv.h"
#include "state_json.h"
#include "state_properties.h"

namespace zebprops_tool {
namespace {

// The names the output in `format` gives columns or keys of its own.
std::vector<std::string> output_names(output_format format) {
    std::vector<std::string> names;
    // CSV needs no entry for the temperature it adds to enthalpy input: read_header() refuses a
    // header that names both.
    if (format == output_format::json) names = {"temperature", "composition"};
    for (const property& p : property_table) {
        if (one_per_state(p)) {
            names.emplace_back(p.key);
        } else if (format == output_format::json) {
            // A property without a single value per state has no CSV column, so its plural is
            // reserved in JSON only.
            names.push_back(std::string(p.key) + "s");
        }
    }
    return names;
}

}  // namespace

// Call it after open() and before the first next(): where() takes the line of the last record
// read, which is the header's only until then.
bool check_columns(const states_file& input, output_format format, std::string& error) {
    const std::vector<std::string> own = output_names(format);
    const bool json = format == output_format::json;
    for (std::size_t c = 0; c < input.columns(); ++c) {
        if (input.slot(c) != states_file::carried) continue;
        const std::string& name = input.name(c);
        if (std::find(own.begin(), own.end(), name) != own.end()) {
            error = input.where(c) + "the output has a " + (json ? "key" : "column") +
                    " of this name; rename the column";
            return false;
        }
        if (!json) continue;
        if (!is_utf8(name)) {
            error = input.where(c) + "the name is not UTF-8 text, which JSON needs";
            return false;
        }
        // For temperature,x1,note,note the clash is found at c = 3 with before = 2, and reported
        // as field 3, counted from 1.
        for (std::size_t before = 0; before < c; ++before) {
            if (input.slot(before) == states_file::carried && input.name(before) == name) {
                error = input.where(c) + "a second column of this name (the first is field " +
                        std::to_string(before + 1) + "); JSON keys must differ";
                return false;
            }
        }
    }
    return true;
}

bool run_states(states_file& input, output_format format, const zebprops_host::routines& lib,
                std::FILE* out, std::string& error) {
    if (out == stdout) {
        // Static because stdout goes on using the buffer after this function returns.
        static char buffer[1 << 16];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    }
    input.flush_before_reading(out);
    const std::size_t n = input.components();
    std::vector<std::string> names;
    std::vector<int> slots;
    std::vector<std::size_t> carried;
    for (std::size_t c = 0; c < input.columns(); ++c) {
        names.push_back(input.name(c));
        slots.push_back(input.slot(c));
        if (input.slot(c) == states_file::carried) carried.push_back(c);
    }
    const bool json = format == output_format::json;
    const bool by_enthalpy = input.by_enthalpy();
    state_csv csv(names, slots, by_enthalpy);
    state_json_lines json_lines(carried, names);
    if (!json) {
        // Written by its length: a name may hold any byte, a NUL too.
        const std::string header = csv.header();
        std::fwrite(header.data(), 1, header.size(), out);
    }
    // The weights depend on n alone, so one text serves every line.
    const std::string weights = json_list(molecular_weights(lib, n));

    const std::unique_ptr<char[]> line(
        new char[std::max(csv.max_line_chars(), json_lines.max_line_chars()) + 1]);
    states_file::state s;
    states_file::outcome got;
    // The views in s and fields() point into the reader's buffers, so each line must be built
    // before next() is called again.
    while ((got = input.next(s, error)) == states_file::outcome::state) {
        if (json) {
            // JSON is UTF-8 text: a field that is not cannot go into it.
            const auto bad = std::find_if(carried.begin(), carried.end(), [&](std::size_t c) {
                return !is_utf8(input.field(c));
            });
            if (bad != carried.end()) {
                error = input.where(*bad) + "not UTF-8 text, which JSON needs";
                // The loop is left with a state in hand; without this the function would return
                // true.
                got = states_file::outcome::error;
                break;
            }
        }
        // A state given by its enthalpy is answered at the temperature found.
        const double t =
            by_enthalpy ? temperature_at_enthalpy(lib, s.temperature, s.x.data(), n) : s.temperature;
        // A refused enthalpy gives a NaN temperature, which does not stop the run: its line is
        // still written.
        const mixture_properties p = evaluate_mixture(lib, t, s.x, n);
        char* end;
        if (!json) {
            end = csv.put(line.get(), s, input.fields(), p, t);
        } else if (by_enthalpy) {
            states_file::state at = s;
            at.temperature = t;
            // This text is the enthalpy's, and must not stand for the temperature found.
            at.shortest_texts[states_file::temperature_slot] = {};
            end = json_lines.put(line.get(), at, n, p, weights, input.fields());
        } else {
            end = json_lines.put(line.get(), s, n, p, weights, input.fields());
        }
        *end++ = '\n';
        std::fwrite(line.get(), 1, static_cast<std::size_t>(end - line.get()), out);
    }
    // What was computed is out before the error that ends the run.
    std::fflush(out);
    return got != states_file::outcome::error;
}

}  // namespace zebprops_tool
