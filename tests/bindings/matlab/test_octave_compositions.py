"""A composition per state in Octave: the +zebprops functions given an
N-by-n matrix, one composition per row, give for each row the bits of the
routine called directly on that row (and its temperature), in the shape
documented: N-by-1 for the composition functions and for a scalar T, T's
shape when T has N elements."""

import math
import os
import unittest

from array_host_checks import check_rows_against_direct_calls
from direct_calls import DirectCalls
from library_under_test import LIBRARY
from octave_session import OctaveSession, bits, octave_doubles, shown
from test_octave_gateway import WORK, addpaths, octave_array, require_gateway

INF, NAN = math.inf, math.nan

# Rows with what matters at the boundary: NaN and infinite entries, signed
# zeros, all-zero and negative compositions, a tiny entry, other scales.
ROWS4 = [[0.1, 0.2, 0.3, 0.4], [NAN, 1.0, 1.0, 1.0], [-0.0, 0.0, 0.0, 1.0],
         [0.0, 0.0, 0.0, 0.0], [1e-300, -1.0, 2.0, INF]]
ROWS2 = [[1.0, 3.0], [-0.0, 1.0], [2.5, -2.5], [0.5, 0.5]]

# (label, the rows of the composition matrix, its column count, the
# temperatures or None for a scalar 300 K, T's shape in Octave, the
# results' shape).
CASES = [
    ("row_T", ROWS4, 4, [298.15, 273.1499938964844, -0.0, 310.0, 350.0], (1, 5), (1, 5)),
    ("column_T", ROWS2, 2, [250.0, NAN, INF, 1999.9], (4, 1), (4, 1)),
    ("matrix_T", ROWS2, 2, [280.0, 290.5, 301.0, 5e-324], (2, 2), (2, 2)),
    ("three_d_T", ROWS4, 4, [255.0, 265.5, 276.0, 286.5, 297.0], (1, 1, 5), (1, 1, 5)),
    ("scalar_T", ROWS2, 2, None, (1, 1), (4, 1)),
    # One entry per row takes more than four rows, or it is one composition.
    ("one_entry", [[1.0], [-1.0], [0.0], [NAN], [3.0], [-0.0]], 1, None, (1, 1), (6, 1)),
    ("three_entries", [[1.0, 2.0, 3.0], [0.2, 0.3, 0.5]], 3, [320.0, 330.0], (2, 1), (2, 1)),
    ("no_rows", [], 4, [], (0, 1), (0, 1)),
    ("no_rows_scalar_T", [], 3, None, (1, 1), (0, 1)),
]


def octave_matrix(rows, columns):
    """rows as an N-by-columns Octave matrix (column-major, as Octave keeps it)."""
    flat = [rows[i][k] for k in range(columns) for i in range(len(rows))]
    return f"reshape({octave_doubles(flat)}, [{len(rows)}, {columns}])"


class Values(unittest.TestCase):
    direct = DirectCalls(LIBRARY)

    @classmethod
    def setUpClass(cls):
        require_gateway()
        session = OctaveSession(os.path.join(WORK, "compositions"))
        body = [addpaths()]
        for label, rows, columns, temperatures, shape, _ in CASES:
            t = "300" if temperatures is None else octave_array(temperatures, shape)
            body.append(f"X = {octave_matrix(rows, columns)};\nT = {t};\n"
                        f"show('enthalpy_{label}', zebprops.enthalpy(T, X));\n"
                        f"show('viscosity_{label}', zebprops.viscosity(T, X));\n"
                        f"show('average_molecular_weight_{label}', "
                        f"zebprops.average_molecular_weight(X));\n"
                        f"show('density_{label}', zebprops.density(X));\n")
        done = session.run("compositions", "".join(body))
        cls.values, _ = shown(done.stdout)

    def test_each_row_gives_the_direct_calls_bits(self):
        check_rows_against_direct_calls(
            self, self.direct, self.values, bits,
            [(label, rows, temperatures, result_shape)
             for label, rows, _, temperatures, _, result_shape in CASES])


if __name__ == "__main__":
    unittest.main()
