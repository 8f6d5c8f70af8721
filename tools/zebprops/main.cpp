// zebprops: prints the mixture's properties through the built library.
#include <cstdio>
#include <string>

#include "command_line.h"
#include "eval_command.h"
#include "library_search.h"
#include "states_command.h"
#include "states_file.h"
#include "sweep_command.h"

namespace {

// One text for two uses: asked for, it goes to stdout with status 0; printed because no command
// was given, it goes to stderr with status 2.
const char usage[] =
    "usage: zebprops [--library PATH] eval --temperature K --composition x1,..,xn\n"
    "                                      [--format table|csv|json]\n"
    "       zebprops [--library PATH] eval --enthalpy H --composition x1,..,xn\n"
    "                                      [--format table|csv|json]\n"
    "       zebprops [--library PATH] eval --states FILE|- [--format csv|json]\n"
    "                                      [--separator ,|;|tab]\n"
    "       zebprops [--library PATH] sweep --temperature FROM:TO:STEP\n"
    "                                       --composition x1,..,xn [--composition ...]\n"
    "                                       [--format table|csv|json]\n"
    "       zebprops --help | -h | help\n"
    "       zebprops --version\n"
    "\n"
    "  eval   calls all five routines for one state and prints the results.\n"
    "         The composition has one to four entries, in any scale; enthalpy and\n"
    "         viscosity are not normalised (50,50 gives 100 times those of 0.5,0.5).\n"
    "         --format table (the default; text is the same), csv or json.\n"
    "         With --enthalpy H (kJ/mol) instead of --temperature, the temperature\n"
    "         in [200 K, 2000 K] at which the state has that enthalpy, and every\n"
    "         property there. With --states, every state of a CSV file (- for\n"
    "         stdin) whose header names the columns temperature (or enthalpy) and\n"
    "         x1,..,xn, in any order beside any others, which are carried along;\n"
    "         --format csv (the default) or json (one object a line); --separator\n"
    "         , (the default), ; or tab.\n"
    "  sweep  every property at the temperatures FROM + i*STEP up to TO, for each\n"
    "         composition in turn. --format table (the default), csv or json.\n"
    "  --library PATH  the library to load; without it, $ZEBPROPS_LIBRARY, then the\n"
    "                  one beside this program, then the system loader's search\n"
    "\n"
    "An option's value follows it or an '=' (--format=json). Numbers print in the\n"
    "shortest form that reads back to the same double. Errors are one line on\n"
    "stderr with exit status 2.\n";

// Returns the exit status as well as printing, so that main() can report and leave in one
// statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "zebprops: %s\n", message.c_str());
    return 2;
}

}  // namespace

// Runs in stages, each of which must succeed before the next begins: parse the command line, open
// the file of states if one is named, load the library, run the command. A failure in any of the
// first three therefore leaves stdout empty.
int main(int argc, char** argv) {
    using namespace zebprops_tool;
    request line;
    std::string error;
    // Everything on the command line is checked before anything is loaded.
    if (!parse_command_line(argc, argv, line, error)) return fail(error);
    switch (line.what) {
        case command::none:
            std::fputs(usage, stderr);
            return 2;
        case command::help:
            std::fputs(usage, stdout);
            return 0;
        case command::version:
            // The two literals are joined by the compiler, so ZEBPROPS_VERSION must be defined as
            // a quoted string.
            std::puts("zebprops " ZEBPROPS_VERSION);
            return 0;
        // Only these two commands need the library; the cases above have already returned.
        case command::eval:
        case command::sweep:
            break;
    }
    // A file of states is opened and its header checked before the library
    // is loaded, as the command line is.
    states_file states;
    // A non-empty `states` is what marks an eval over a file; otherwise `states` stays unopened.
    // The || keeps check_columns() from running on a file that did not open, and whichever of the
    // two fails leaves its message in `error`.
    if (line.what == command::eval && !line.eval.states.empty() &&
        (!states.open(line.eval.states, line.eval.separator, error) ||
         !check_columns(states, line.eval.format, error))) {
        return fail(error);
    }
    // An empty line.library means no --library was given and starts the default search. The result
    // is held until main() returns, as the commands below call through loaded.fns.
    const zebprops_host::loaded_library loaded = find_library(line.library);
    if (!loaded) return fail(loaded.message);
    if (line.what == command::eval && !line.eval.states.empty()) {
        // The rows go to stdout, and a failure during the run still ends in one line on stderr and
        // status 2.
        return run_states(states, line.eval.format, loaded.fns, stdout, error) ? 0 : fail(error);
    }
    // What remains is a sweep or an eval of a single state. Both functions return nothing, so
    // reaching the end means status 0.
    if (line.what == command::sweep) {
        run_sweep(line.sweep, loaded.fns);
    } else {
        run_eval(line.eval, loaded.fns);
    }
    return 0;
}
