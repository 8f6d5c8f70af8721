"""What the tests of the array environments (Octave, Scilab) check alike.

states(empty_shape) is the table of states each of them lays out: a
scalar, a row, a column, a matrix, a three-dimensional array and an empty
array of temperatures (the environment's own empty shape); every count;
scales other than fractions, zero entries, a signed zero, a tiny entry, the
ice point (enthalpy 0). ArrayHostValues holds the comparisons with the host
tool: a test class that mixes it in sets `values` (label -> (shape, the
values' bits)) from one session, `bits` (how that environment prints a
double's bits), `STATES` and `count_labels` (the labels under which it
showed molecular_weights(n), one per kind of n it passed).
check_rows_against_direct_calls compares a composition per row with the
library called on each row."""

from tool_reference import tool_values


def states(empty_shape):
    return [
        ([298.15], (1, 1), [0.1, 0.2, 0.3, 0.4]),
        ([264.2200012207031, 300.0, 350.5], (1, 3), [1.0]),
        ([250.0, 310.0, 273.1499938964844], (3, 1), [3.0, 1.0]),
        ([280.0, 290.5, 301.0, 1999.9, 333.3, 250.25], (2, 3), [1e-300, 2.5, 7.0]),
        ([255.0 + 10.5 * k for k in range(8)], (2, 2, 2), [-0.0, 1.0, 0.0, 2.0]),
        ([], empty_shape, [0.25, 0.25, 0.25, 0.25]),
    ]


class ArrayHostValues:
    def test_temperature_functions_give_the_tools_bits_in_the_shape_of_T(self):
        for s, (temperatures, shape, x) in enumerate(self.STATES):
            want = [tool_values(t, x) for t in temperatures]
            for name, label in (("enthalpy", f"enthalpy{s}"), ("viscosity", f"viscosity{s}"),
                                ("viscosity", f"column_viscosity{s}")):
                with self.subTest(label=label, T=temperatures, x=x):
                    self.assertEqual(self.values[label],
                                     (shape, [self.bits(w[name]) for w in want]))

    def test_composition_functions_give_the_tools_bits(self):
        for s, (_, _, x) in enumerate(self.STATES):
            want = tool_values(300.0, x)
            for label, name in ((f"average_molecular_weight{s}", "average_molecular_weight"),
                                (f"density{s}", "density"), (f"column_density{s}", "density")):
                with self.subTest(label=label, x=x):
                    self.assertEqual(self.values[label], ((1, 1), [self.bits(want[name])]))

    def test_molecular_weights_are_a_row_of_the_tools_bits(self):
        want = tool_values(300.0, [0.25] * 4)
        for n in range(1, 5):
            row = [self.bits(want[f"molecular_weight_{k}"]) for k in range(1, n + 1)]
            for label in self.count_labels:
                with self.subTest(label=label.format(n=n)):
                    self.assertEqual(self.values[label.format(n=n)], ((1, n), row))


def check_rows_against_direct_calls(test, direct, values, bits, cases):
    """Each case is (label, rows, temperatures or None for 300 K each, the
    shape of a temperature function's result); `values` holds what the
    environment showed under NAME_LABEL: (shape, the bits of each value)."""
    for label, rows, temperatures, result_shape in cases:
        ts = [300.0] * len(rows) if temperatures is None else temperatures
        for name, routine in (("enthalpy", "QV72NL_ZEBENTH"), ("viscosity", "QV72NL_ZEBVISC")):
            with test.subTest(case=label, function=name):
                want = [bits(direct.single(routine, t, x)) for t, x in zip(ts, rows)]
                test.assertEqual(values[f"{name}_{label}"], (result_shape, want))
        for name, routine in (("average_molecular_weight", "QV72NL_ZEBAVMOLW"),
                              ("density", "QV72NL_ZEBDMASS")):
            with test.subTest(case=label, function=name):
                want = [bits(direct.single(routine, 0.0, x)) for x in rows]
                test.assertEqual(values[f"{name}_{label}"], ((len(rows), 1), want))
