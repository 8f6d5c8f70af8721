/*
 * Answers a request for one state. run_eval() settles the temperature, evaluates the state once
 * and hands the same results to one of three printers. The JSON and CSV printers fill a buffer
 * sized beforehand and write it with a single fwrite, while the table printer first collects its
 * rows as text, because the column widths depend on all of them.
 */
#include "eval_command.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "number_format.h"
#include "state_csv.h"
#include "state_json.h"
#include "state_properties.h"

namespace zebprops_tool {
namespace {

void print_json(const eval_request& request, const state_properties& p) {
    char text[max_state_json_chars];
    char* end = put_state_json(text, request.temperature, request.composition.data(),
                               request.composition.size(), p.values,
                               json_list(p.molecular_weights));
    *end++ = '\n';
    std::fwrite(text, 1, static_cast<std::size_t>(end - text), stdout);
}

// As eval --states writes a file of one state.
void print_csv(const eval_request& request, const state_properties& p) {
    state_csv csv(request.composition.size(), request.by_enthalpy);
    states_file::state s;
    // The state carries the quantity that was given, so with by_enthalpy this field holds the
    // enthalpy; the temperature found goes to put() as its last argument.
    s.temperature = request.by_enthalpy ? request.enthalpy : request.temperature;
    std::copy(request.composition.begin(), request.composition.end(), s.x.begin());
    std::string line = csv.header();
    const std::size_t header_size = line.size();
    // Room for the longest line is made before data() is taken, since resizing can move the
    // string's storage. The write below stops at `end`, so the unused tail is not printed.
    line.resize(header_size + csv.max_line_chars());
    char* end = csv.put(line.data() + header_size, s, nullptr, p.values, request.temperature);
    *end++ = '\n';
    std::fwrite(line.data(), 1, static_cast<std::size_t>(end - line.data()), stdout);
}

struct row {
    std::string property, value, unit;
};

void print_table(const eval_request& request, const state_properties& p) {
    std::vector<row> rows = {{"property", "value", "unit"},
                             {"temperature", shortest(request.temperature), "K"}};
    for (std::size_t k = 0; k < request.composition.size(); ++k) {
        rows.push_back({"composition_" + std::to_string(k + 1),
                        shortest(request.composition[k]), "-"});
    }
    // Index into p.values, which has an entry only for the properties with one value per state, in
    // the table's order. It must not advance for the others, whose rows come from
    // molecular_weights, one per component with _1, _2 and so on after the key.
    std::size_t next = 0;
    for (const property& r : property_table) {
        const std::string key(r.key), unit(r.unit);
        if (one_per_state(r)) {
            rows.push_back({key, shortest(p.values[next++]), unit});
            continue;
        }
        for (std::size_t k = 0; k < p.molecular_weights.size(); ++k) {
            rows.push_back({key + "_" + std::to_string(k + 1), shortest(p.molecular_weights[k]),
                            unit});
        }
    }

    // The heading is a row too, so the columns are at least as wide as "property" and "value". The
    // unit comes last and needs no width.
    std::size_t name_width = 0, value_width = 0;
    for (const row& r : rows) {
        name_width = std::max(name_width, r.property.size());
        value_width = std::max(value_width, r.value.size());
    }
    for (const row& r : rows) {
        std::printf("%-*s  %-*s  %s\n", static_cast<int>(name_width), r.property.c_str(),
                    static_cast<int>(value_width), r.value.c_str(), r.unit.c_str());
    }
}

}  // namespace

void run_eval(const eval_request& given, const zebprops_host::routines& lib) {
    // A state given by its enthalpy is answered at the temperature found.
    eval_request request = given;
    // The temperature found must be stored before evaluate() runs, because that call and the
    // printers read request.temperature.
    if (request.by_enthalpy) {
        request.temperature = temperature_at_enthalpy(lib, request.enthalpy,
                                                      request.composition.data(),
                                                      request.composition.size());
    }
    const state_properties p = evaluate(lib, request.temperature, request.composition);
    if (request.format == output_format::json) {
        print_json(request, p);
    } else if (request.format == output_format::csv) {
        print_csv(request, p);
    } else {
        print_table(request, p);
    }
}

}  // namespace zebprops_tool
