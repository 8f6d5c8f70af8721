"""The Scilab functions (the zebprops.sci the build wrote) in Debian's scilab-cli: every function gives
the host tool's bits over a table of states (temperatures as scalars,
vectors, matrices and hypermatrices, with results in their shape), the
library it links is the one named, and each bad input is refused with a
Scilab error that begins "zebprops: ", names the function and the
argument, and leaves the caller's variable as it was.

Scilab prints each value with 17 significant digits, which read back to
the same binary64; the comparison is then of the bits."""

import os
import shlex
import shutil
import subprocess
import unittest

from array_host_checks import ArrayHostValues, states
from direct_calls import bits
from tool_reference import LIBRARY

SCILAB = os.environ.get("ZEBPROPS_SCILAB") or "scilab-cli"
FUNCTIONS = os.environ["ZEBPROPS_SCILAB_FUNCTIONS"]
WORK = os.environ["ZEBPROPS_SCILAB_WORK"]

# show(label, value) prints the value's size and each element, in
# Scilab's (column-major) order; loaded() the zebprops libraries mapped.
PRELUDE = r"""
function show(label, value)
    mprintf("%s size %s\n", label, strcat(string(size(value)), "x"));
    for k = 1:size(value, "*")
        mprintf("%s %d %.17g\n", label, k, value(k));
    end
endfunction
function loaded()
    maps = mgetl("/proc/self/maps");
    lines = maps(grep(maps, "libzebprops.so"));
    paths = [];
    for k = 1:size(lines, "*")
        fields = strsplit(stripblanks(lines(k)), " ");
        paths = [paths; fields($)];
    end
    paths = unique(paths);
    for k = 1:size(paths, "*")
        mprintf("loaded %s\n", paths(k));
    end
endfunction
"""

# (temperatures, their shape in Scilab, composition).
STATES = states(empty_shape=(0, 0))


def literal(value):
    """A Scilab literal for the double: 17 digits read back to its bits."""
    return "%.17g" % value


def scilab_array(values, shape):
    if not values:
        return "[]"
    row = "[" + " ".join(literal(v) for v in values) + "]"
    return f"matrix({row}, [{' '.join(str(n) for n in shape)}])"


def run_scilab(name, body):
    """Runs the prelude, the functions and body as NAME.sce in a home of its
    own under the work folder; its standard output."""
    if shutil.which(SCILAB) is None:
        raise AssertionError(f"{SCILAB} is not installed "
                             "(scripts/install-dependencies.sh installs it)")
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    home = os.path.join(folder, "home")
    os.makedirs(home)
    script = os.path.join(folder, name + ".sce")
    with open(script, "w", encoding="utf-8") as f:
        f.write(PRELUDE + f'exec("{FUNCTIONS}", -1);\n' + body + "\n")
    env = {k: v for k, v in os.environ.items()
           if k not in ("LD_LIBRARY_PATH", "LD_PRELOAD", "ZEBPROPS_LIBRARY", "SCIHOME")}
    env.update(HOME=home, TMPDIR=folder)
    command = [SCILAB, "-nwni", "-nb", "-quit", "-f", script]
    done = subprocess.run(command, cwd=folder, env=env, capture_output=True, text=True,
                          timeout=120)
    if done.returncode != 0:
        raise AssertionError(f"{shlex.join(command)} exited {done.returncode}\n"
                             f"{done.stdout}{done.stderr}")
    return done.stdout


def shown(stdout):
    values, loaded = {}, []
    for line in stdout.splitlines():
        fields = line.split(" ")
        if fields[0] == "loaded":
            loaded.append(fields[1])
        elif len(fields) == 3 and fields[1] == "size":
            values[fields[0]] = (tuple(int(n) for n in fields[2].split("x")), [])
        elif len(fields) == 3 and fields[0] in values:
            values[fields[0]][1].append(bits(float(fields[2])))
    return values, loaded


class Values(ArrayHostValues, unittest.TestCase):
    STATES = STATES
    bits = staticmethod(bits)
    count_labels = ("molecular_weights{n}", "int8_molecular_weights{n}")

    @classmethod
    def setUpClass(cls):
        body = [f'zebprops_load("{LIBRARY}");\n']
        for s, (temperatures, shape, x) in enumerate(STATES):
            xs = "[" + " ".join(literal(v) for v in x) + "]"
            body.append(f"T = {scilab_array(temperatures, shape)};\n"
                        f"x = {xs};\n"
                        f"show('T{s}', T);\n"
                        f"show('x{s}', x);\n"
                        f"show('enthalpy{s}', zebprops_enthalpy(T, x));\n"
                        f"show('viscosity{s}', zebprops_viscosity(T, x));\n"
                        f"show('column_viscosity{s}', zebprops_viscosity(T, x'));\n"
                        f"show('average_molecular_weight{s}', zebprops_average_molecular_weight(x));\n"
                        f"show('density{s}', zebprops_density(x));\n"
                        f"show('column_density{s}', zebprops_density(x'));\n")
        for n in range(1, 5):
            body.append(f"show('molecular_weights{n}', zebprops_molecular_weights({n}));\n"
                        f"show('int8_molecular_weights{n}', zebprops_molecular_weights(int8({n})));\n")
        body.append("loaded();\n")
        cls.values, cls.loaded = shown(run_scilab("values", "".join(body)))

    def test_scilab_links_the_library_it_is_given(self):
        print(f"zebprops_load linked {self.loaded}")
        self.assertEqual([os.path.realpath(p) for p in self.loaded], [os.path.realpath(LIBRARY)])

    def test_the_states_reach_scilab_bit_for_bit(self):
        for s, (temperatures, shape, x) in enumerate(STATES):
            with self.subTest(state=s):
                self.assertEqual(self.values[f"T{s}"], (shape, [bits(t) for t in temperatures]))
                self.assertEqual(self.values[f"x{s}"], ((1, len(x)), [bits(e) for e in x]))


# (call, what the message must say after "zebprops: FUNCTION: ", FUNCTION
# the name called without its prefix). Run with the library loaded unless
# the call loads one itself. The refusals that would cross into the
# library are here and in test_scilab_compositions: counts outside 1 to 4
# (of entries and of n), empty arrays, shapes that do not match. (Scilab's
# matrices are contiguous and a function's result is its own: there is no
# stride or result array to get wrong.)
SHAPE = ("x must be a vector of 1 to 4 entries or a matrix of 1 to 4 columns, "
         "one composition per row, not ")
REFUSALS = [
    ("zebprops_density([1 2 3 4 5])", SHAPE + "1x5"),
    ("zebprops_density([])", SHAPE + "0x0"),
    ("zebprops_density(matrix([1 2], [1 1 2]))", SHAPE + "1x1x2"),
    ("zebprops_average_molecular_weight(ones(2, 5))", SHAPE + "2x5"),
    ("zebprops_enthalpy(300, [1 2 3 4 5])", SHAPE + "1x5"),
    ("zebprops_viscosity([], [1 2 3 4 5])", SHAPE + "1x5"),
    ("zebprops_density([1 2] + %i)", "x must be real numbers, not complex ones"),
    ("zebprops_density(complex([1 2], 0))", "x must be real numbers, not complex ones"),
    ("zebprops_density(int32([1 2]))", "x must be real numbers (a matrix of doubles), not int32"),
    ("zebprops_density('ab')", "x must be real numbers (a matrix of doubles), not string"),
    ("zebprops_density([%t %f])", "x must be real numbers (a matrix of doubles), not boolean"),
    ("zebprops_density(sparse([1 2]))", "x must be real numbers (a matrix of doubles), not sparse"),
    ("zebprops_density(list(1, 2))", "x must be real numbers (a matrix of doubles), not list"),
    ("zebprops_viscosity(300 + %i, [1 2])", "T must be real numbers, not complex ones"),
    ("zebprops_enthalpy('300', [1 2])", "T must be real numbers (a matrix of doubles), not string"),
    ("zebprops_enthalpy(int16(300), [1 2])", "T must be real numbers (a matrix of doubles), not int16"),
    ("zebprops_molecular_weights(0)", "n must be an integer from 1 to 4, not 0"),
    ("zebprops_molecular_weights(5)", "n must be an integer from 1 to 4, not 5"),
    ("zebprops_molecular_weights(-1)", "n must be an integer from 1 to 4, not -1"),
    ("zebprops_molecular_weights(2.5)", "n must be an integer from 1 to 4, not 2.5"),
    ("zebprops_molecular_weights(%nan)", "n must be an integer from 1 to 4, not Nan"),
    ("zebprops_molecular_weights(%inf)", "n must be an integer from 1 to 4, not Inf"),
    ("zebprops_molecular_weights(int8(5))", "n must be an integer from 1 to 4, not 5"),
    ("zebprops_molecular_weights([1 2])", "n must be one integer from 1 to 4"),
    ("zebprops_molecular_weights([])", "n must be one integer from 1 to 4"),
    ("zebprops_molecular_weights(2 + %i)", "n must be a real number, not constant"),
    ("zebprops_molecular_weights('2')", "n must be a real number, not string"),
    ("zebprops_molecular_weights(%t)", "n must be a real number, not boolean"),
    ("zebprops_load(3)", "path must be one string, the file of the zebprops library"),
    ("zebprops_load(['a' 'b'])", "path must be one string, the file of the zebprops library"),
    ("zebprops_load(TMPDIR + '/no-such-library.so')", "there is no file "),
    ("zebprops_load('/proc/self/maps')", "/proc/self/maps is not the zebprops library"),
    (f"zebprops_load('{LIBRARY}', 3)", "loop must be one string, the file of the array loop"),
    (f"zebprops_load('{LIBRARY}', TMPDIR + '/no-such-loop.so')", "there is no file "),
    (f"zebprops_load('{LIBRARY}', '{LIBRARY}')", f"{LIBRARY} is not the array loop"),
]

# Called before any library is loaded.
UNLOADED = ["zebprops_average_molecular_weight([1 2])", "zebprops_density([1 2])",
            "zebprops_enthalpy(300, [1 2])", "zebprops_viscosity(300, [1 2])",
            "zebprops_molecular_weights(2)"]


def function_of(call):
    """The name a refusal gives the function of the call."""
    return call.split("(")[0][len("zebprops_"):]


def refusals(name, calls, before):
    """{k: (the message of call k's refusal, or "returned"; whether the
    variable it was assigned to kept its value)}, the calls run in one
    session after `before`. zebprops_load returns nothing, so it is
    called without assigning."""
    body = [before]
    for k, call in enumerate(calls):
        assigned = call if call.startswith("zebprops_load(") else f"r = {call}"
        body.append(f"r = [7 7 7];\ntry\n    {assigned};\n    mprintf('{k} returned\\n');\n"
                    f"catch\n    mprintf('{k} %s\\n', lasterror());\nend\n"
                    f"mprintf('{k} kept %s\\n', string(isequal(r, [7 7 7])));\n")
    got, kept = {}, {}
    for line in run_scilab(name, "".join(body)).splitlines():
        k, _, rest = line.partition(" ")
        if k.isdigit():
            (kept if rest.startswith("kept ") else got)[int(k)] = rest
    return {k: (got.get(k), kept.get(k) == "kept T") for k in range(len(calls))}


def check_refusals(test, name, table, before=f'zebprops_load("{LIBRARY}");\n'):
    """Each call of the table refused with its message, after
    "zebprops: FUNCTION: ", and the variable it was assigned to kept."""
    got = refusals(name, [call for call, _ in table], before)
    for k, (call, message) in enumerate(table):
        with test.subTest(call=call):
            refusal, kept = got[k]
            test.assertTrue((refusal or "").startswith(f"zebprops: {function_of(call)}: {message}"),
                            refusal)
            test.assertTrue(kept, f"{call} changed the variable it was assigned to")


class Refusals(unittest.TestCase):
    def test_each_bad_input_is_refused_with_its_reason(self):
        check_refusals(self, "refusals", REFUSALS)

    def test_nothing_is_called_before_a_library_is_loaded(self):
        # A failed load leaves none loaded either.
        for before in ("", f'zebprops_load("{LIBRARY}");\n'
                           "try\n    zebprops_load('/proc/self/maps');\ncatch\nend\n"):
            with self.subTest(before=before):
                check_refusals(self, "unloaded", [
                    (call, "no library loaded: call zebprops_load(path) first")
                    for call in UNLOADED], before)


if __name__ == "__main__":
    unittest.main()
