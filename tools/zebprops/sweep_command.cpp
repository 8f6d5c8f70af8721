#include "sweep_command.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "number_format.h"
#include "state_properties.h"

namespace zebprops_tool {

using zebprops_host::routines;

namespace {

// The composition as the library received it: its entries in shortest form.
std::string composition_text(const std::vector<double>& entries) {
    std::string text;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (k) text += ',';
        text += shortest(entries[k]);
    }
    return text;
}

// One printed row: [composition,] temperature, then the four properties.
std::vector<std::string> cells(const sweep_request& request, std::size_t c, double t,
                               const state_properties& p) {
    std::vector<std::string> row;
    if (request.compositions.size() > 1) row.push_back(composition_text(request.compositions[c]));
    for (double v : {t, p.average_molecular_weight, p.density, p.enthalpy, p.viscosity}) {
        row.push_back(shortest(v));
    }
    return row;
}

std::vector<std::string> header(const sweep_request& request, bool with_units) {
    std::vector<std::string> row;
    if (request.compositions.size() > 1) row.push_back(with_units ? "-" : "composition");
    if (with_units) {
        for (const char* unit : {"K", "kg/kmol", "kg/m³", "kJ/mol", "Pa·s"}) row.push_back(unit);
    } else {
        for (const char* name : {"temperature", "average_molecular_weight", "density",
                                 "enthalpy", "viscosity"}) {
            row.push_back(name);
        }
    }
    return row;
}

// Columns are as wide as the characters shown, not the bytes (the units
// hold multi-byte characters).
std::size_t display_width(const std::string& text) {
    const auto starts_character = [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    };
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), starts_character));
}

template <class Visit>
void for_each_point(const sweep_request& request, const routines& lib, Visit visit) {
    for (std::size_t c = 0; c < request.compositions.size(); ++c) {
        for (double t : request.temperatures) {
            visit(c, t, evaluate(lib, t, request.compositions[c]));
        }
    }
}

void print_table(const sweep_request& request, const routines& lib) {
    // Two passes over the points, one for the column widths, so that a long
    // sweep is never held in memory; the routines are pure, so the second
    // pass prints the values the first one measured.
    const std::vector<std::string> names = header(request, false), units = header(request, true);
    std::vector<std::size_t> widths(names.size(), 0);
    auto widen = [&](const std::vector<std::string>& row) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            widths[k] = std::max(widths[k], display_width(row[k]));
        }
    };
    widen(names);
    widen(units);
    for_each_point(request, lib, [&](std::size_t c, double t, const state_properties& p) {
        widen(cells(request, c, t, p));
    });
    auto print = [&](const std::vector<std::string>& row) {
        std::string text;
        for (std::size_t k = 0; k < row.size(); ++k) {
            text += row[k];
            if (k + 1 < row.size()) text += std::string(widths[k] - display_width(row[k]) + 2, ' ');
        }
        std::puts(text.c_str());
    };
    print(names);
    print(units);
    for_each_point(request, lib, [&](std::size_t c, double t, const state_properties& p) {
        print(cells(request, c, t, p));
    });
}

void print_csv(const sweep_request& request, const routines& lib) {
    // The composition holds commas, so that field is always quoted.
    std::string text;
    for (const std::string& name : header(request, false)) {
        if (!text.empty()) text += ',';
        text += name;
    }
    std::puts(text.c_str());
    const bool quote_first = request.compositions.size() > 1;
    for_each_point(request, lib, [&](std::size_t c, double t, const state_properties& p) {
        const std::vector<std::string> row = cells(request, c, t, p);
        std::string line;
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (k) line += ',';
            if (k == 0 && quote_first) {
                line += '"';
                line += row[k];
                line += '"';
            } else {
                line += row[k];
            }
        }
        std::puts(line.c_str());
    });
}

void print_json(const sweep_request& request, const routines& lib) {
    std::puts("[");
    bool first = true;
    for_each_point(request, lib, [&](std::size_t c, double t, const state_properties& p) {
        std::printf(
            "%s  {\"composition\": %s, \"temperature\": %s, \"average_molecular_weight\": %s, "
            "\"density\": %s, \"enthalpy\": %s, \"viscosity\": %s}",
            first ? "" : ",\n", json_list(request.compositions[c]).c_str(),
            json_number(t).c_str(), json_number(p.average_molecular_weight).c_str(),
            json_number(p.density).c_str(), json_number(p.enthalpy).c_str(),
            json_number(p.viscosity).c_str());
        first = false;
    });
    std::puts("\n]");
}

}  // namespace

void run_sweep(const sweep_request& request, const routines& lib) {
    switch (request.format) {
        case output_format::csv: print_csv(request, lib); break;
        case output_format::json: print_json(request, lib); break;
        case output_format::table: print_table(request, lib); break;
    }
}

}  // namespace zebprops_tool
