"""A composition per state in Scilab: zebprops_enthalpy and
zebprops_viscosity (and the composition functions) given an N-by-n matrix,
one composition per row, give for each row the bits of the routine called
directly on that row and its temperature, in the documented shape; the
array loop they use is found beside the library or named, and is said to
be missing when it is."""

import math
import os
import shutil
import struct
import unittest

from array_host_checks import check_rows_against_direct_calls
from direct_calls import DirectCalls, bits
from test_scilab import LIBRARY, check_refusals, literal as finite_literal, run_scilab, shown
from library_files import LINUX_LOOP

INF, NAN = math.inf, math.nan
ARRAYS = os.environ["ZEBPROPS_ARRAYS_LIBRARY"]

# Rows with what matters at the boundary: NaN and infinite entries, signed
# zeros, all-zero and negative compositions, a tiny entry, other scales.
ROWS4 = [[0.1, 0.2, 0.3, 0.4], [NAN, 1.0, 1.0, 1.0], [-0.0, 0.0, 0.0, 1.0],
         [0.0, 0.0, 0.0, 0.0], [1e-300, -1.0, 2.0, INF]]
ROWS2 = [[1.0, 3.0], [-0.0, 1.0], [2.5, -2.5], [0.5, 0.5]]

# (label, rows, temperatures or None for one of 300 K, T's shape, the
# results' shape).
CASES = [
    ("row_T", ROWS4, [298.15, 273.1499938964844, -0.0, 310.0, 350.0], (1, 5), (1, 5)),
    ("column_T", ROWS2, [250.0, NAN, INF, 1999.9], (4, 1), (4, 1)),
    ("matrix_T", ROWS2, [280.0, 290.5, 301.0, 5e-324], (2, 2), (2, 2)),
    ("scalar_T", ROWS2, None, (1, 1), (4, 1)),
    # One entry per row takes more than four rows, or it is one composition.
    ("one_entry", [[1.0], [-1.0], [0.0], [NAN], [3.0], [-0.0]], None, (1, 1), (6, 1)),
    ("three_entries", [[1.0, 2.0, 3.0], [0.2, 0.3, 0.5]], [320.0, 330.0], (2, 1), (2, 1)),
]


# Scilab's decimal output loses a NaN's sign and payload, so these values
# cross as their binary64 bits: show_bits writes each value's size to
# standard output and its elements, in Scilab's (column-major) order, to
# LABEL.bin in the run's folder, where it runs.
SHOW_BITS = r"""
function show_bits(label, value)
    mprintf("%s size %s\n", label, strcat(string(size(value)), "x"));
    fd = mopen(pwd() + "/" + label + ".bin", "wb");
    if size(value, "*") > 0 then
        mput(value(:), "dl", fd);
    end
    mclose(fd);
endfunction
"""


def shown_bits(name, stdout):
    """{label: (size, [bits of each element])} of what show_bits wrote."""
    values = {}
    for line in stdout.splitlines():
        fields = line.split(" ")
        if len(fields) == 3 and fields[1] == "size":
            with open(os.path.join(os.environ["ZEBPROPS_SCILAB_WORK"], name,
                                   fields[0] + ".bin"), "rb") as f:
                data = f.read()
            values[fields[0]] = (tuple(int(n) for n in fields[2].split("x")),
                                 [bits(v) for v in struct.unpack(f"<{len(data) // 8}d", data)])
    return values


def literal(value):
    """A Scilab literal for any double, NaN and infinities included."""
    if math.isnan(value):
        return "%nan"
    if math.isinf(value):
        return "%inf" if value > 0 else "-%inf"
    return finite_literal(value)


def scilab_array(values, shape):
    row = "[" + " ".join(literal(v) for v in values) + "]"
    return f"matrix({row}, [{' '.join(str(n) for n in shape)}])"


def scilab_matrix(rows):
    return "[" + "; ".join(" ".join(literal(v) for v in row) for row in rows) + "]"


class Values(unittest.TestCase):
    direct = DirectCalls(LIBRARY)

    @classmethod
    def setUpClass(cls):
        body = [SHOW_BITS, f'zebprops_load("{LIBRARY}");\n']
        for label, rows, temperatures, shape, _ in CASES:
            t = "300" if temperatures is None else scilab_array(temperatures, shape)
            body.append(f"X = {scilab_matrix(rows)};\nT = {t};\n"
                        f"show_bits('enthalpy_{label}', zebprops_enthalpy(T, X));\n"
                        f"show_bits('viscosity_{label}', zebprops_viscosity(T, X));\n"
                        f"show_bits('average_molecular_weight_{label}', "
                        f"zebprops_average_molecular_weight(X));\n"
                        f"show_bits('density_{label}', zebprops_density(X));\n")
        # The loop named rather than found beside the library.
        body.append(f'zebprops_load("{LIBRARY}", "{ARRAYS}");\n'
                    f"show_bits('named_loop', zebprops_viscosity([300 310], [1 2; 3 4]));\n")
        cls.values = shown_bits("compositions", run_scilab("compositions", "".join(body)))

    def test_each_row_gives_the_direct_calls_bits(self):
        check_rows_against_direct_calls(
            self, self.direct, self.values, bits,
            [(label, rows, temperatures, result_shape)
             for label, rows, temperatures, _, result_shape in CASES])

    def test_a_named_loop(self):
        want = [bits(self.direct.single("QV72NL_ZEBVISC", t, x))
                for t, x in ((300.0, [1.0, 2.0]), (310.0, [3.0, 4.0]))]
        self.assertEqual(self.values["named_loop"], ((1, 2), want))


MATRIX = "x must be a vector of 1 to 4 entries or a matrix of 1 to 4 columns"
SIZE = "elements and x has 3 rows; give one temperature, or one per row of x"
# (call, what the message must say after "zebprops: FUNCTION: "): shapes
# that do not match, rows first, and T's count before x's rows.
REFUSALS = [
    ("zebprops_viscosity([300 310], ones(3, 2))", "T has 2 " + SIZE),
    ("zebprops_enthalpy([], ones(3, 2))", "T has 0 " + SIZE),
    ("zebprops_viscosity(300 * ones(2, 2), ones(3, 4))", "T has 4 " + SIZE),
    ("zebprops_density(ones(2, 5))", MATRIX + ", one composition per row, not 2x5"),
    ("zebprops_viscosity(300, ones(3, 5))", MATRIX + ", one composition per row, not 3x5"),
    ("zebprops_enthalpy(300, ones(2, 2) + %i)", "x must be real numbers, not complex ones"),
]


class Refusals(unittest.TestCase):
    def test_bad_sizes_are_refused_with_their_reason(self):
        check_refusals(self, "composition_refusals", REFUSALS)

    def test_without_the_loop_arrays_say_so_and_one_state_still_works(self):
        # The library alone, in a folder of its own.
        folder = os.path.join(os.environ["ZEBPROPS_SCILAB_WORK"], "library_alone")
        os.makedirs(folder, exist_ok=True)
        alone = os.path.join(folder, os.path.basename(LIBRARY))
        with open(LIBRARY, "rb") as source, open(alone, "wb") as copy:
            copy.write(source.read())
        out = run_scilab("no_loop", f'zebprops_load("{alone}");\n'
                         "show('one', zebprops_viscosity(300, [1 2]));\n"
                         "try\n    zebprops_viscosity([300 310], [1 2]);\n"
                         "catch\n    mprintf('refused %s\\n', lasterror());\nend\n")
        values, _ = shown(out)
        self.assertEqual(values["one"], ((1, 1), [bits(
            DirectCalls(LIBRARY).single("QV72NL_ZEBVISC", 300.0, [1.0, 2.0]))]))
        loop = os.path.join(folder, LINUX_LOOP)
        self.assertIn(f"refused zebprops: viscosity: arrays need the array loop, and there is "
                      f"no file {loop}; give its path: zebprops_load(library, loop)", out)

    def test_loading_a_library_without_a_loop_refuses_arrays_again(self):
        # With the loop beside it first, then a copy of the library alone:
        # the array calls must not keep the first one's loop.
        folder = os.path.join(os.environ["ZEBPROPS_SCILAB_WORK"], "reloaded_alone")
        os.makedirs(folder, exist_ok=True)
        alone = os.path.join(folder, os.path.basename(LIBRARY))
        shutil.copy(LIBRARY, alone)
        out = run_scilab("reloaded", f'zebprops_load("{LIBRARY}");\n'
                         "show('first', zebprops_viscosity([300 310], [1 2]));\n"
                         f'zebprops_load("{alone}");\n'
                         "show('one', zebprops_viscosity(300, [1 2]));\n"
                         + "".join(f"try\n    r = {call};\n    mprintf('returned\\n');\n"
                                   "catch\n    mprintf('refused %s\\n', lasterror());\nend\n"
                                   for call in ("zebprops_viscosity([300 310], [1 2])",
                                                "zebprops_density([1 2; 3 4])"))
                         + "loaded();\n")
        values, loaded = shown(out)
        direct = DirectCalls(LIBRARY)
        self.assertEqual(values["first"], ((1, 2), [bits(direct.viscosity(t, [1.0, 2.0]))
                                                    for t in (300.0, 310.0)]))
        self.assertEqual(values["one"], ((1, 1), [bits(direct.viscosity(300.0, [1.0, 2.0]))]))
        loop = os.path.join(folder, LINUX_LOOP)
        refused = [line for line in out.splitlines() if line.startswith(("refused", "returned"))]
        self.assertEqual(refused, [
            f"refused zebprops: {function}: arrays need the array loop, and there is no file "
            f"{loop}; give its path: zebprops_load(library, loop)"
            for function in ("viscosity", "density")])
        # Only the library loaded last is mapped, and no loop.
        self.assertEqual(loaded, [alone])


if __name__ == "__main__":
    unittest.main()
