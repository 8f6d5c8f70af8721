/*
 * Turns a range's text into a list of temperatures in stages: split at colons, read three finite
 * numbers, check the step, then generate the points. The first stage to fail writes its message
 * and returns false with the list empty. Success leaves the error text untouched.
 */
#include "temperature_range.h"

#include <cmath>

#include "error_text.h"
#include "number_format.h"

namespace zebprops_tool {

bool parse_temperature_range(const std::string& text, std::vector<double>& points,
                             std::string& error) {
    points.clear();
    const std::string prefix = "temperature range " + quoted(text);
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t colon; (colon = text.find(':', start)) != std::string::npos;
         start = colon + 1) {
        fields.push_back(text.substr(start, colon - start));
    }
    // The tail counts even when empty, so "1:2:" has three fields and its blank step goes to
    // parse_real.
    fields.push_back(text.substr(start));
    if (fields.size() != 3) {
        error = prefix + " is not FROM:TO:STEP";
        return false;
    }
    double values[3];
    for (int k = 0; k < 3; ++k) {
        const number_text read = parse_real(fields[k], values[k]);
        if (read != number_text::number) {
            error = prefix + ": " + refusal(quoted(fields[k]), read);
            return false;
        }
        if (!std::isfinite(values[k])) {
            error = prefix + ": " + quoted(fields[k]) + " is not a finite number";
            return false;
        }
    }
    const double first = values[0], last = values[1], step = values[2];
    if (step == 0) {
        error = prefix + ": the step is zero";
        return false;
    }
    // Equal ends pass with either sign: 300:300:-5 gives the single point 300.
    if ((last > first && step < 0) || (last < first && step > 0)) {
        error = prefix + ": a step of " + fields[2] + " never reaches " + fields[1] +
                " from " + fields[0];
        return false;
    }
    const std::string too_many =
        prefix + " has more than " + std::to_string(max_range_points) + " points";
    // A range far too long is refused without walking it; near the limit the
    // points themselves are counted.
    if ((last - first) / step > 2.0 * max_range_points) {
        error = too_many;
        return false;
    }
    for (std::size_t i = 0;; ++i) {
        const double t = first + static_cast<double>(i) * step;
        if (step > 0 ? t > last : t < last) return true;
        // Tested after the end check, so 0:999999:1 fills the limit exactly and succeeds, while
        // 0:1000000:1 is refused.
        if (i == max_range_points) {
            points.clear();
            error = too_many;
            return false;
        }
        points.push_back(t);
    }
}

}  // namespace zebprops_tool
