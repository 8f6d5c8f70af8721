// What the command line asks for, parsed and checked in full before any
// library is loaded, so that bad input never depends on which library is
// found.
#pragma once

#include <string>
#include <vector>

namespace zebprops_tool {

enum class command {
    none,  // no command given: the usage goes to stderr, status 2
    help,
    version,
    eval,
    sweep,
};

enum class output_format { table, csv, json };

struct eval_request {
    std::string states;  // with --states, the CSV of states ("-": standard input)
    char separator = ',';  // its fields' separator: ',', ';' or '\t'

    double temperature = 0;
    // With --enthalpy: the enthalpy whose temperature is sought, in place
    // of `temperature`.
    bool by_enthalpy = false;
    double enthalpy = 0;
    std::vector<double> composition;  // one to four entries
    output_format format = output_format::table;  // csv or json with --states
};

struct sweep_request {
    std::vector<double> temperatures;               // the range's points, in order
    std::vector<std::vector<double>> compositions;  // swept in turn, as given
    output_format format = output_format::table;
};

struct request {
    command what = command::none;
    std::string library;  // empty: the default search
    eval_request eval;    // when what == command::eval
    sweep_request sweep;  // when what == command::sweep
};

}  // namespace zebprops_tool
