#include "eval_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "number_format.h"
#include "state_properties.h"

namespace zebprops_tool {
namespace {

struct eval_request {
    double temperature = 0;
    std::vector<double> composition;
    std::string format = "text";
};

bool parse_request(const command_line& line, eval_request& request, std::string& error) {
    if (!check_options(line, {"temperature", "composition", "format"}, error)) return false;
    const auto temperature = single_value(line, "temperature", error);
    if (!error.empty()) return false;
    const auto composition = single_value(line, "composition", error);
    if (!error.empty()) return false;
    const auto format = single_value(line, "format", error);
    if (!error.empty()) return false;
    if (!temperature) {
        error = "missing option --temperature";
        return false;
    }
    if (!composition) {
        error = "missing option --composition";
        return false;
    }
    if (!parse_real(*temperature, request.temperature)) {
        error = "temperature '" + *temperature + "' is not a number";
        return false;
    }
    if (!parse_composition(*composition, request.composition, error)) return false;
    if (format) {
        if (*format != "text" && *format != "json") {
            error = "unknown format '" + *format + "' (text or json)";
            return false;
        }
        request.format = *format;
    }
    return true;
}

std::string json_list(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i ? ", " : "") + json_number(values[i]);
    }
    return text + "]";
}

void print_json(const eval_request& request, const state_properties& p) {
    std::printf(
        "{\"temperature\": %s, \"composition\": %s, \"average_molecular_weight\": %s, "
        "\"molecular_weights\": %s, \"density\": %s, \"enthalpy\": %s, \"viscosity\": %s}\n",
        json_number(request.temperature).c_str(), json_list(request.composition).c_str(),
        json_number(p.average_molecular_weight).c_str(),
        json_list(p.molecular_weights).c_str(), json_number(p.density).c_str(),
        json_number(p.enthalpy).c_str(), json_number(p.viscosity).c_str());
}

struct row {
    std::string property, value, unit;
};

void print_text(const eval_request& request, const state_properties& p) {
    std::vector<row> rows = {{"property", "value", "unit"},
                             {"temperature", shortest(request.temperature), "K"}};
    for (std::size_t k = 0; k < request.composition.size(); ++k) {
        rows.push_back({"composition_" + std::to_string(k + 1),
                        shortest(request.composition[k]), "-"});
    }
    rows.push_back({"average_molecular_weight", shortest(p.average_molecular_weight), "kg/kmol"});
    for (std::size_t k = 0; k < p.molecular_weights.size(); ++k) {
        rows.push_back({"molecular_weight_" + std::to_string(k + 1),
                        shortest(p.molecular_weights[k]), "kg/kmol"});
    }
    rows.push_back({"density", shortest(p.density), "kg/m³"});
    rows.push_back({"enthalpy", shortest(p.enthalpy), "kJ/mol"});
    rows.push_back({"viscosity", shortest(p.viscosity), "Pa·s"});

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

bool check_eval(const command_line& line, std::string& error) {
    eval_request request;
    return parse_request(line, request, error);
}

int run_eval(const command_line& line, const routines& lib, const std::string&) {
    eval_request request;
    std::string error;
    if (!parse_request(line, request, error)) {
        std::fprintf(stderr, "zebprops: %s\n", error.c_str());
        return 2;
    }
    const state_properties p = evaluate(lib, request.temperature, request.composition);
    if (request.format == "json") {
        print_json(request, p);
    } else {
        print_text(request, p);
    }
    return 0;
}

}  // namespace zebprops_tool
