#include "states_command.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "number_format.h"
#include "state_json.h"
#include "state_properties.h"

namespace zebprops_tool {

int run_states(states_file& input, output_format format, const zebprops_host::routines& lib) {
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    input.flush_before_reading(stdout);
    const std::size_t n = input.components();
    if (format == output_format::csv) {
        std::string header = "temperature";
        for (std::size_t k = 1; k <= n; ++k) {
            header += ",x";
            header += std::to_string(k);
        }
        for (const property& p : single_result_properties) {
            header += ',';
            header += p.key;
        }
        header += '\n';
        std::fputs(header.c_str(), stdout);
    }
    const std::string weights = json_list(molecular_weights(lib, n));

    char line[max_state_json_chars];
    column_text columns[state_line_numbers];
    state_json_lines json;
    double temperature;
    zebprops_host::composition x{};
    std::string error;
    states_file::outcome got;
    // Each field's text where it is already its number's shortest form, as
    // input written by a program often is: the echo copies it.
    std::string_view texts[1 + zebprops_host::max_components];
    while ((got = input.next(temperature, x, error, texts)) == states_file::outcome::state) {
        const mixture_properties p = evaluate_mixture(lib, temperature, x, n);
        char* end = line;
        if (format == output_format::json) {
            end = json.put(end, temperature, x.data(), n, p, weights, texts);
        } else {
            end = columns[0].put(end, temperature, texts[0]);
            for (std::size_t k = 0; k < n; ++k) {
                *end++ = ',';
                end = columns[1 + k].put(end, x[k], texts[1 + k]);
            }
            for (std::size_t k = 0; k < p.size(); ++k) {
                *end++ = ',';
                end = columns[1 + n + k].put(end, p[k]);
            }
        }
        *end++ = '\n';
        std::fwrite(line, 1, static_cast<std::size_t>(end - line), stdout);
    }
    if (got == states_file::outcome::error) {
        // What was computed is out before the error that ends the run.
        std::fflush(stdout);
        std::fprintf(stderr, "zebprops: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

}  // namespace zebprops_tool
