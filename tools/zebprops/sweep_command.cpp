#include "sweep_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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

std::vector<std::string> header(const sweep_request& request, bool with_units) {
    std::vector<std::string> row;
    if (request.compositions.size() > 1) row.push_back(with_units ? "-" : "composition");
    row.push_back(with_units ? "K" : "temperature");
    for (const property& p : single_result_properties) {
        row.emplace_back(with_units ? p.unit : p.key);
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

// The numbers of a point (temperature, then the single-result properties),
// formatted one after another, comma-separated. For one composition the
// average molecular weight and the density repeat point after point, so
// each column formats only a new value.
struct point_text {
    static constexpr std::size_t numbers = 1 + single_result_count;
    char text[numbers * (max_number_chars + 1)];
    std::size_t size = 0;
    column_text columns[numbers];
};

void format_point(point_text& out, double t, const mixture_properties& p) {
    char* end = out.columns[0].put(out.text, t);
    for (std::size_t k = 0; k < p.size(); ++k) {
        *end++ = ',';
        end = out.columns[1 + k].put(end, p[k]);
    }
    out.size = static_cast<std::size_t>(end - out.text);
}

// Calls visit(c, point_text) for every point, composition after composition.
template <class Visit>
void for_each_point(const sweep_request& request, const routines& lib, Visit visit) {
    point_text text;
    for (std::size_t c = 0; c < request.compositions.size(); ++c) {
        const std::vector<double>& entries = request.compositions[c];
        zebprops_host::composition x{};
        std::copy(entries.begin(), entries.end(), x.begin());
        for (double t : request.temperatures) {
            format_point(text, t, evaluate_mixture(lib, t, x, entries.size()));
            visit(c, text);
        }
    }
}

void write(const char* text, std::size_t size) { std::fwrite(text, 1, size, stdout); }

void print_table(const sweep_request& request, const routines& lib) {
    // The column widths are known only after the last point. The points go
    // once through the routines and the formatting, into a scratch file, and
    // are printed from there padded, so that a long sweep is never held in
    // memory. Without a scratch file they are computed again: the routines
    // are pure, so the second pass prints the values the first one measured.
    const std::vector<std::string> names = header(request, false), units = header(request, true);
    const bool with_composition = request.compositions.size() > 1;
    std::vector<std::string> compositions;
    for (const auto& entries : request.compositions) compositions.push_back(composition_text(entries));
    std::vector<std::size_t> widths(names.size(), 0);
    for (const auto* row : {&names, &units}) {
        for (std::size_t k = 0; k < row->size(); ++k) {
            widths[k] = std::max(widths[k], display_width((*row)[k]));
        }
    }
    const std::size_t first_number = with_composition ? 1 : 0;
    if (with_composition) {
        for (const std::string& text : compositions) widths[0] = std::max(widths[0], text.size());
    }

    std::FILE* scratch = std::tmpfile();
    for_each_point(request, lib, [&](std::size_t, const point_text& point) {
        const char* cell = point.text;
        const char* end = point.text + point.size;
        for (std::size_t k = first_number; k < widths.size(); ++k) {
            const char* comma = std::find(cell, end, ',');
            widths[k] = std::max(widths[k], static_cast<std::size_t>(comma - cell));
            cell = comma + 1;
        }
        if (scratch) {
            std::fwrite(point.text, 1, point.size, scratch);
            std::fputc('\n', scratch);
        }
    });
    // A scratch file that could not be written in full (a full disk) is
    // given up for the second pass.
    if (scratch && (std::fflush(scratch) != 0 || std::ferror(scratch))) {
        std::fclose(scratch);
        scratch = nullptr;
    }
    if (scratch) std::rewind(scratch);

    std::string line;
    auto add_cell = [&](const char* text, std::size_t size, std::size_t width, std::size_t k) {
        line.append(text, size);
        if (k + 1 < widths.size()) line.append(width - display_width(std::string(text, size)) + 2, ' ');
    };
    for (const auto* row : {&names, &units}) {
        line.clear();
        for (std::size_t k = 0; k < row->size(); ++k) {
            add_cell((*row)[k].data(), (*row)[k].size(), widths[k], k);
        }
        line += '\n';
        write(line.data(), line.size());
    }
    auto print_point = [&](std::size_t c, const char* text, std::size_t size) {
        line.clear();
        if (with_composition) {
            const std::string& shown = compositions[c];
            line += shown;
            line.append(widths[0] - shown.size() + 2, ' ');
        }
        const char* cell = text;
        const char* end = text + size;
        for (std::size_t k = first_number; k < widths.size(); ++k) {
            const char* comma = std::find(cell, end, ',');
            const std::size_t length = static_cast<std::size_t>(comma - cell);
            line.append(cell, length);
            if (k + 1 < widths.size()) line.append(widths[k] - length + 2, ' ');
            cell = comma + 1;
        }
        line += '\n';
        write(line.data(), line.size());
    };
    if (scratch) {
        char text[sizeof(point_text::text) + 2];
        for (std::size_t c = 0; c < request.compositions.size(); ++c) {
            for (std::size_t i = 0; i < request.temperatures.size(); ++i) {
                if (!std::fgets(text, sizeof text, scratch)) break;
                print_point(c, text, std::strlen(text) - 1);  // without its newline
            }
        }
        std::fclose(scratch);
    } else {
        for_each_point(request, lib, [&](std::size_t c, const point_text& point) {
            print_point(c, point.text, point.size);
        });
    }
}

void print_csv(const sweep_request& request, const routines& lib) {
    std::string line;
    for (const std::string& name : header(request, false)) {
        if (!line.empty()) line += ',';
        line += name;
    }
    line += '\n';
    write(line.data(), line.size());
    // The composition holds commas, so that field is always quoted.
    std::vector<std::string> prefixes(request.compositions.size());
    if (request.compositions.size() > 1) {
        for (std::size_t c = 0; c < prefixes.size(); ++c) {
            prefixes[c] = '"' + composition_text(request.compositions[c]) + "\",";
        }
    }
    for_each_point(request, lib, [&](std::size_t c, const point_text& point) {
        write(prefixes[c].data(), prefixes[c].size());
        write(point.text, point.size);
        std::fputc('\n', stdout);
    });
}

void print_json(const sweep_request& request, const routines& lib) {
    std::puts("[");
    bool first = true;
    char text[512 + point_text::numbers * max_number_chars];
    // What goes before each property's number.
    std::vector<std::string> keys;
    for (const property& p : single_result_properties) {
        keys.push_back(", \"" + std::string(p.key) + "\": ");
    }
    for (std::size_t c = 0; c < request.compositions.size(); ++c) {
        const std::vector<double>& entries = request.compositions[c];
        const std::string opening = "  {\"composition\": " + json_list(entries) + ", \"temperature\": ";
        zebprops_host::composition x{};
        std::copy(entries.begin(), entries.end(), x.begin());
        for (double t : request.temperatures) {
            const mixture_properties p = evaluate_mixture(lib, t, x, entries.size());
            if (!first) write(",\n", 2);
            first = false;
            write(opening.data(), opening.size());
            char* end = text;
            end = put_json_number(end, t);
            for (std::size_t k = 0; k < p.size(); ++k) {
                std::memcpy(end, keys[k].data(), keys[k].size());
                end = put_json_number(end + keys[k].size(), p[k]);
            }
            *end++ = '}';
            write(text, static_cast<std::size_t>(end - text));
        }
    }
    std::puts("\n]");
}

}  // namespace

void run_sweep(const sweep_request& request, const routines& lib) {
    // Whole blocks to the terminal or pipe; the default buffer of a pipe is
    // one page.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    switch (request.format) {
        case output_format::csv: print_csv(request, lib); break;
        case output_format::json: print_json(request, lib); break;
        case output_format::table: print_table(request, lib); break;
    }
}

}  // namespace zebprops_tool
