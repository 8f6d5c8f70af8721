// zebprops: prints the mixture's properties through the built library.
#include <cstdio>
#include <string>

#include "command_line.h"
#include "eval_command.h"
#include "library_loader.h"

namespace {

const char usage[] =
    "usage: zebprops [--library PATH] eval --temperature K --composition x1,..,xn\n"
    "                                      [--format text|json]\n"
    "\n"
    "  eval   calls all five routines for one state and prints the results.\n"
    "         The composition has one to four entries, in any scale.\n"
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
    if (line.command != "eval") return fail("unknown command '" + line.command + "'");

    // Bad options are reported before anything is loaded.
    if (!check_eval(line, error)) return fail(error);
    const load_result loaded = load_library(line.library);
    if (!loaded.ok) return fail(loaded.error);
    return run_eval(line, loaded.fns, loaded.path);
}
