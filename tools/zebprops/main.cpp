// zebprops: prints the mixture's properties through the built library.
#include <cstdio>
#include <string>

#include "command_line.h"
#include "eval_command.h"
#include "library_search.h"
#include "sweep_command.h"

namespace {

const char usage[] =
    "usage: zebprops [--library PATH] eval --temperature K --composition x1,..,xn\n"
    "                                      [--format text|json]\n"
    "       zebprops [--library PATH] sweep --temperature FROM:TO:STEP\n"
    "                                       --composition x1,..,xn [--composition ...]\n"
    "                                       [--format table|csv|json]\n"
    "\n"
    "  eval   calls all five routines for one state and prints the results.\n"
    "         The composition has one to four entries, in any scale.\n"
    "  sweep  every property at the temperatures FROM + i*STEP up to TO, for each\n"
    "         composition in turn.\n"
    "  --library PATH  the library to load (default: the one beside this program)\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "zebprops: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zebprops_tool;
    command_line line;
    std::string error;
    if (!parse_command_line(argc, argv, line, error)) return fail(error);
    if (line.help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (line.command.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    const bool sweep = line.command == "sweep";
    if (line.command != "eval" && !sweep) {
        return fail("unknown command '" + line.command + "'");
    }

    // Bad options are reported before anything is loaded.
    if (!(sweep ? check_sweep(line, error) : check_eval(line, error))) return fail(error);
    const zebprops_host::loaded_library loaded = find_library(line.library);
    if (!loaded) return fail(loaded.message);
    return sweep ? run_sweep(line, loaded.fns) : run_eval(line, loaded.fns, loaded.path);
}
