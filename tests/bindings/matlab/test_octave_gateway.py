"""The MEX gateway built against the build tree, called through the
+zebprops functions in Octave: every function gives the host tool's bits
over a table of states, temperatures as arrays of several shapes with
results in their shape, and every refusal carries its identifier and its
message, which begins "zebprops: " and names the function and the
argument."""

import os
import unittest

from octave_session import OctaveSession, bits, octave_doubles, shown
from array_host_checks import ArrayHostValues, states
from tool_reference import LIBRARY

MEX_FILE = os.environ["ZEBPROPS_MEX_FILE"]
FUNCTIONS = os.path.join(os.environ["ZEBPROPS_SOURCE_DIR"], "bindings", "matlab")
WORK = os.environ["ZEBPROPS_OCTAVE_WORK"]

# (temperatures, their shape in Octave, composition).
STATES = states(empty_shape=(0, 3))


def octave_array(values, shape):
    dims = ", ".join(str(n) for n in shape)
    return f"reshape({octave_doubles(values)}, [{dims}])"


def require_gateway():
    if not os.path.isfile(MEX_FILE):
        raise AssertionError(f"the gateway {MEX_FILE} was not built: the build found no "
                             "mkoctfile (Debian's liboctave-dev)")


def addpaths():
    return (f"addpath('{os.path.dirname(MEX_FILE)}');\n"
            f"addpath('{FUNCTIONS}');\n")


class Values(ArrayHostValues, unittest.TestCase):
    STATES = STATES
    bits = staticmethod(bits)
    count_labels = ("molecular_weights{n}", "int64_molecular_weights{n}",
                    "int8_molecular_weights{n}")

    @classmethod
    def setUpClass(cls):
        require_gateway()
        session = OctaveSession(os.path.join(WORK, "values"))
        body = [addpaths()]
        for s, (temperatures, shape, x) in enumerate(STATES):
            body.append(f"T = {octave_array(temperatures, shape)};\n"
                        f"x = {octave_doubles(x)}.';\n"
                        f"show('enthalpy{s}', zebprops.enthalpy(T, x));\n"
                        f"show('viscosity{s}', zebprops.viscosity(T, x));\n"
                        f"show('average_molecular_weight{s}', zebprops.average_molecular_weight(x));\n"
                        f"show('density{s}', zebprops.density(x));\n"
                        # A column composition is the same composition.
                        f"show('column_viscosity{s}', zebprops.viscosity(T, x.'));\n"
                        f"show('column_density{s}', zebprops.density(x.'));\n")
        for n in range(1, 5):
            body.append(f"show('molecular_weights{n}', zebprops.molecular_weights({n}));\n"
                        f"show('int64_molecular_weights{n}', zebprops.molecular_weights(int64({n})));\n"
                        f"show('int8_molecular_weights{n}', zebprops.molecular_weights(int8({n})));\n")
        body.append("loaded_libraries();\n")
        done = session.run("values", "".join(body))
        cls.values, cls.loaded = shown(done.stdout)

    def test_the_gateway_loads_the_library_under_test(self):
        print(f"the gateway {MEX_FILE} loaded {self.loaded}")
        self.assertEqual([os.path.realpath(p) for p in self.loaded], [os.path.realpath(LIBRARY)])


SHAPE = ("x must be a vector of 1 to 4 entries or a matrix of 1 to 4 columns, one composition "
         "per row, not a ")
SIZE = "elements and x has 3 rows; give one temperature, or one per row of x"
COUNT = "n must be an integer from 1 to 4, not "
# (call, identifier, its message after "zebprops: "): each input the
# gateway refuses, and why. The refusals that would cross into the library
# are here: shapes that do not match, counts outside 1 to 4 (of entries and
# of n), empty arrays. (Octave's arrays are contiguous, and a function's
# result is its own, so there is no stride or result array to get wrong.)
REFUSALS = [
    # Compositions of the wrong length or shape: their size, rows first.
    ("zebprops.density([1 2 3 4 5])", "zebprops:composition", "density: " + SHAPE + "1x5 array"),
    ("zebprops.density([])", "zebprops:composition", "density: " + SHAPE + "0x0 array"),
    ("zebprops.density(zeros(1, 0))", "zebprops:composition", "density: " + SHAPE + "1x0 array"),
    ("zebprops.density(ones(1, 1, 3))", "zebprops:composition", "density: " + SHAPE + "1x1x3 array"),
    ("zebprops.enthalpy(300, [1 2 3 4 5])", "zebprops:composition",
     "enthalpy: " + SHAPE + "1x5 array"),
    # Composition matrices: 1 to 4 columns, two dimensions, and T with one
    # element or one per row.
    ("zebprops.density(ones(2, 5))", "zebprops:composition", "density: " + SHAPE + "2x5 array"),
    ("zebprops.average_molecular_weight(ones(0, 5))", "zebprops:composition",
     "average_molecular_weight: " + SHAPE + "0x5 array"),
    ("zebprops.density(ones(3, 2, 2))", "zebprops:composition", "density: " + SHAPE + "3x2x2 array"),
    ("zebprops.density(zeros(0, 1))", "zebprops:composition", "density: " + SHAPE + "0x1 array"),
    ("zebprops.viscosity(300, ones(3, 5))", "zebprops:composition",
     "viscosity: " + SHAPE + "3x5 array"),
    ("zebprops.viscosity([300 310], ones(3, 2))", "zebprops:size", "viscosity: T has 2 " + SIZE),
    ("zebprops.enthalpy(zeros(1, 0), ones(3, 2))", "zebprops:size", "enthalpy: T has 0 " + SIZE),
    ("zebprops.viscosity(300 * ones(2, 2), ones(3, 4))", "zebprops:size",
     "viscosity: T has 4 " + SIZE),
    ("zebprops.enthalpy(300, complex(ones(2, 2), 0))", "zebprops:type",
     "enthalpy: x must be a real double array, not complex double"),
    ("zebprops.viscosity([300 310], single(ones(2, 2)))", "zebprops:type",
     "viscosity: x must be a real double array, not single"),
    # Checked before the loop, so an empty T does not skip it.
    ("zebprops.viscosity(zeros(0, 1), [1 2 3 4 5])", "zebprops:composition",
     "viscosity: " + SHAPE + "1x5 array"),
    # Inputs that are not real doubles, or are complex.
    ("zebprops.density([1 2] + 1i)", "zebprops:type", "density: x must be a real double array, not complex double"),
    ("zebprops.density(complex([1 2], 0))", "zebprops:type",
     "density: x must be a real double array, not complex double"),
    ("zebprops.average_molecular_weight(single([1 2]))", "zebprops:type",
     "average_molecular_weight: x must be a real double array, not single"),
    ("zebprops.density(int64([1 2]))", "zebprops:type", "density: x must be a real double array, not int64"),
    ("zebprops.density('ab')", "zebprops:type", "density: x must be a real double array, not char"),
    ("zebprops.density({1, 2})", "zebprops:type", "density: x must be a real double array, not cell"),
    ("zebprops.density(true(1, 2))", "zebprops:type", "density: x must be a real double array, not logical"),
    ("zebprops.density(sparse([1 2]))", "zebprops:type",
     "density: x must be a real double array, not sparse double"),
    ("zebprops.viscosity(300 + 1i, [1 2])", "zebprops:type",
     "viscosity: T must be a real double array, not complex double"),
    ("zebprops.viscosity(complex(300, 0), [1 2])", "zebprops:type",
     "viscosity: T must be a real double array, not complex double"),
    ("zebprops.enthalpy('300', [1 2])", "zebprops:type", "enthalpy: T must be a real double array, not char"),
    ("zebprops.enthalpy(int32(300), [1 2])", "zebprops:type",
     "enthalpy: T must be a real double array, not int32"),
    ("zebprops.enthalpy(single(300), [1 2])", "zebprops:type",
     "enthalpy: T must be a real double array, not single"),
    ("zebprops.viscosity(struct('T', 300), [1 2])", "zebprops:type",
     "viscosity: T must be a real double array, not struct"),
    ("zebprops.viscosity(300, single([1 2]))", "zebprops:type",
     "viscosity: x must be a real double array, not single"),
    # Counts that are not an integer from 1 to 4.
    ("zebprops.molecular_weights(0)", "zebprops:count", "molecular_weights: " + COUNT + "0"),
    ("zebprops.molecular_weights(5)", "zebprops:count", "molecular_weights: " + COUNT + "5"),
    ("zebprops.molecular_weights(-1)", "zebprops:count", "molecular_weights: " + COUNT + "-1"),
    ("zebprops.molecular_weights(2.5)", "zebprops:count", "molecular_weights: " + COUNT + "2.5"),
    ("zebprops.molecular_weights(NaN)", "zebprops:count", "molecular_weights: " + COUNT + "nan"),
    ("zebprops.molecular_weights(Inf)", "zebprops:count", "molecular_weights: " + COUNT + "inf"),
    ("zebprops.molecular_weights([1 2])", "zebprops:count",
     "molecular_weights: n must be one integer from 1 to 4"),
    ("zebprops.molecular_weights([])", "zebprops:count",
     "molecular_weights: n must be one integer from 1 to 4"),
    ("zebprops.molecular_weights(int64(5))", "zebprops:count", "molecular_weights: " + COUNT + "5"),
    ("zebprops.molecular_weights(uint8(0))", "zebprops:count", "molecular_weights: " + COUNT + "0"),
    # Counts that are not real numbers.
    ("zebprops.molecular_weights(2 + 1i)", "zebprops:type",
     "molecular_weights: n must be a real number, not complex double"),
    ("zebprops.molecular_weights(complex(2, 0))", "zebprops:type",
     "molecular_weights: n must be a real number, not complex double"),
    ("zebprops.molecular_weights('2')", "zebprops:type", "molecular_weights: n must be a real number, not char"),
    ("zebprops.molecular_weights(true)", "zebprops:type",
     "molecular_weights: n must be a real number, not logical"),
    ("zebprops.molecular_weights({2})", "zebprops:type", "molecular_weights: n must be a real number, not cell"),
    # The gateway called other than through +zebprops.
    ("zebprops_mex()", "zebprops:usage", "zebprops_mex is called by the +zebprops functions: use those"),
    ("zebprops_mex('boiling_point', [1 2])", "zebprops:usage", "zebprops_mex has no function boiling_point"),
    ("zebprops_mex(3, [1 2])", "zebprops:usage", "zebprops_mex is called by the +zebprops functions: use those"),
    ("zebprops_mex('density')", "zebprops:usage", "density takes (x)"),
    ("zebprops_mex('density', [1 2], 3)", "zebprops:usage", "density takes (x)"),
    ("zebprops_mex('viscosity', 300)", "zebprops:usage", "viscosity takes (T, x)"),
]


class Refusals(unittest.TestCase):
    def test_each_refusal_has_its_identifier_and_message_and_keeps_the_callers_value(self):
        require_gateway()
        session = OctaveSession(os.path.join(WORK, "refusals"))
        body = [addpaths()]
        # Each call assigns to a variable that holds a value already; the
        # refusal must leave it as it was.
        for k, (call, _, _) in enumerate(REFUSALS):
            body.append(f"r = [7 7 7];\ntry\n  r = {call};\n  printf('{k} returned\\n');\n"
                        f"catch err\n  printf('{k} %s %s\\n', err.identifier, err.message);\n"
                        f"end\nprintf('{k} kept %d\\n', isequal(r, [7 7 7]));\n")
        done = session.run("refusals", "".join(body))
        got, kept = {}, {}
        for line in done.stdout.splitlines():
            k, rest = line.split(" ", 1)
            if rest.startswith("kept "):
                kept[int(k)] = rest
            else:
                got[int(k)] = rest
        for k, (call, identifier, message) in enumerate(REFUSALS):
            with self.subTest(call=call):
                self.assertEqual(got.get(k), f"{identifier} zebprops: {message}",
                                 done.stdout + done.stderr)
                self.assertEqual(kept.get(k), "kept 1")


if __name__ == "__main__":
    unittest.main()
