"""The MEX gateway built against the build tree, called through the
+zebprops functions in Octave: every function gives the host tool's bits
over a table of states, temperatures as arrays of several shapes with
results in their shape, and every refusal carries its identifier."""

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


# (call, identifier): each input the gateway refuses, and why.
REFUSALS = [
    # Compositions of the wrong length or shape.
    ("zebprops.density([1 2 3 4 5])", "zebprops:composition"),
    ("zebprops.density([])", "zebprops:composition"),
    ("zebprops.density(zeros(1, 0))", "zebprops:composition"),
    ("zebprops.density(ones(1, 1, 3))", "zebprops:composition"),
    ("zebprops.enthalpy(300, [1 2 3 4 5])", "zebprops:composition"),
    # Composition matrices: 1 to 4 columns, two dimensions, and T with one
    # element or one per row.
    ("zebprops.density(ones(2, 5))", "zebprops:composition"),
    ("zebprops.average_molecular_weight(ones(0, 5))", "zebprops:composition"),
    ("zebprops.density(ones(3, 2, 2))", "zebprops:composition"),
    ("zebprops.density(zeros(0, 1))", "zebprops:composition"),
    ("zebprops.viscosity(300, ones(3, 5))", "zebprops:composition"),
    ("zebprops.viscosity([300 310], ones(3, 2))", "zebprops:size"),
    ("zebprops.enthalpy(zeros(1, 0), ones(3, 2))", "zebprops:size"),
    ("zebprops.viscosity(300 * ones(2, 2), ones(3, 4))", "zebprops:size"),
    ("zebprops.enthalpy(300, complex(ones(2, 2), 0))", "zebprops:type"),
    ("zebprops.viscosity([300 310], single(ones(2, 2)))", "zebprops:type"),
    # Checked before the loop, so an empty T does not skip it.
    ("zebprops.viscosity(zeros(0, 1), [1 2 3 4 5])", "zebprops:composition"),
    # Inputs that are not real doubles, or are complex.
    ("zebprops.density([1 2] + 1i)", "zebprops:type"),
    ("zebprops.density(complex([1 2], 0))", "zebprops:type"),
    ("zebprops.average_molecular_weight(single([1 2]))", "zebprops:type"),
    ("zebprops.density(int64([1 2]))", "zebprops:type"),
    ("zebprops.density('ab')", "zebprops:type"),
    ("zebprops.density({1, 2})", "zebprops:type"),
    ("zebprops.density(true(1, 2))", "zebprops:type"),
    ("zebprops.density(sparse([1 2]))", "zebprops:type"),
    ("zebprops.viscosity(300 + 1i, [1 2])", "zebprops:type"),
    ("zebprops.viscosity(complex(300, 0), [1 2])", "zebprops:type"),
    ("zebprops.enthalpy('300', [1 2])", "zebprops:type"),
    ("zebprops.enthalpy(int32(300), [1 2])", "zebprops:type"),
    ("zebprops.enthalpy(single(300), [1 2])", "zebprops:type"),
    ("zebprops.viscosity(struct('T', 300), [1 2])", "zebprops:type"),
    ("zebprops.viscosity(300, single([1 2]))", "zebprops:type"),
    # Counts that are not an integer from 1 to 4.
    ("zebprops.molecular_weights(0)", "zebprops:count"),
    ("zebprops.molecular_weights(5)", "zebprops:count"),
    ("zebprops.molecular_weights(-1)", "zebprops:count"),
    ("zebprops.molecular_weights(2.5)", "zebprops:count"),
    ("zebprops.molecular_weights(NaN)", "zebprops:count"),
    ("zebprops.molecular_weights(Inf)", "zebprops:count"),
    ("zebprops.molecular_weights([1 2])", "zebprops:count"),
    ("zebprops.molecular_weights([])", "zebprops:count"),
    ("zebprops.molecular_weights(int64(5))", "zebprops:count"),
    ("zebprops.molecular_weights(uint8(0))", "zebprops:count"),
    # Counts that are not real numbers.
    ("zebprops.molecular_weights(2 + 1i)", "zebprops:type"),
    ("zebprops.molecular_weights(complex(2, 0))", "zebprops:type"),
    ("zebprops.molecular_weights('2')", "zebprops:type"),
    ("zebprops.molecular_weights(true)", "zebprops:type"),
    ("zebprops.molecular_weights({2})", "zebprops:type"),
    # The gateway called other than through +zebprops.
    ("zebprops_mex()", "zebprops:usage"),
    ("zebprops_mex('boiling_point', [1 2])", "zebprops:usage"),
    ("zebprops_mex(3, [1 2])", "zebprops:usage"),
    ("zebprops_mex('density')", "zebprops:usage"),
    ("zebprops_mex('density', [1 2], 3)", "zebprops:usage"),
    ("zebprops_mex('viscosity', 300)", "zebprops:usage"),
]


class Refusals(unittest.TestCase):
    def test_each_refusal_has_its_identifier_and_says_what_is_wrong(self):
        require_gateway()
        session = OctaveSession(os.path.join(WORK, "refusals"))
        body = [addpaths()]
        for k, (call, _) in enumerate(REFUSALS):
            body.append(f"try\n  {call};\n  printf('{k} returned\\n');\n"
                        f"catch err\n  printf('{k} %s %s\\n', err.identifier, err.message);\n"
                        f"end\n")
        done = session.run("refusals", "".join(body))
        got = {}
        for line in done.stdout.splitlines():
            k, rest = line.split(" ", 1)
            got[int(k)] = rest
        for k, (call, identifier) in enumerate(REFUSALS):
            with self.subTest(call=call):
                self.assertIn(k, got, done.stdout + done.stderr)
                self.assertEqual(got[k].split(" ")[0], identifier, got[k])
                # The message names the function the caller called.
                function = call.split("(")[0].split(".")[-1]
                if identifier != "zebprops:usage":
                    self.assertIn(f"zebprops.{function}:", got[k])


if __name__ == "__main__":
    unittest.main()
