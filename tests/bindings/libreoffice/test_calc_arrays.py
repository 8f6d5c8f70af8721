"""The cell functions as array formulas in a real headless Calc: a range of
temperatures gives a result per cell in its shape, a block of N rows and 2
to 4 columns is a composition per row, and a row or a column of 1 to 4
cells stays one composition. Every cell equals the tool's double for its
own state bit for bit, or shows #NUM! where the tool has no number."""

import unittest

from calc_office import VALUE
from test_calc_functions import OfficeTest
from tool_reference import tool_values

# Compositions per row, by their number of columns, with the temperature of
# each row: zero entries, cold and hot, a total that overflows, a huge one,
# all zero (NaN) and an infinite viscosity.
BLOCKS = {
    2: ((250.0, (0.3, 0.7)), (1.0, (1.0, 1.0)), (300.0, (0.5, 0.5))),
    3: ((320.0, (0.2, 0.3, 0.5)), (280.0, (0.0, 1.0, 0.0))),
    4: ((298.15, (0.1, 0.2, 0.3, 0.4)), (200.0, (0.5, 0.0, 0.5, 0.0)),
        (400.0, (0.1, 0.2, 0.3, 0.4)), (273.1499938964844, (1e308, 1e308, 0.0, 0.0)),
        (298.15, (1e300, 2e300, 3e300, 0.0)), (298.15, (0.0, 0.0, 0.0, 0.0))),
}
# Temperatures of a range, over one composition: cold, hot, 0 K, negative.
TEMPERATURES = (298.15, 1.0, 400.0, 0.0, -5.0, 273.15)
ONE_COMPOSITION = (0.4, 0.3, 0.2, 0.1)
COLUMNS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def column(index):
    return COLUMNS[index]


class Arrays(OfficeTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.next_row = 1

    def rows(self, count):
        """The first of `count` sheet rows no other test uses."""
        first = self.next_row
        type(self).next_row += count + 1
        return first

    def put(self, first_row, first_column, rows):
        """Writes rows of numbers from the cell at (first_row, first_column);
        returns the range's name."""
        cell = self.sheet.getCellByPosition
        for r, values in enumerate(rows):
            for c, value in enumerate(values):
                cell(first_column + c, first_row - 1 + r).setValue(value)
        last_column = first_column + len(rows[0]) - 1
        return (f"{column(first_column)}{first_row}:"
                f"{column(last_column)}{first_row + len(rows) - 1}")

    def array(self, target, formula):
        self.sheet.getCellRangeByName(target).setArrayFormula(formula)

    def assert_results(self, target, expected, label):
        """The cells of the range `target`, row by row, against `expected`
        rows of (name, T, x)."""
        block = self.sheet.getCellRangeByName(target)
        for r, row in enumerate(expected):
            for c, (name, temperature, composition) in enumerate(row):
                reference = tool_values(temperature, composition, missing_ok=True)[name]
                self.assert_cell(block.getCellByPosition(c, r), reference,
                                 f"{label} [{r}][{c}] {name} T={temperature} x={composition}")

    def test_a_temperature_range_over_one_composition_gives_its_shape(self):
        shapes = {"a column": [[t] for t in TEMPERATURES],
                  "a row": [list(TEMPERATURES)],
                  "a block": [list(TEMPERATURES[:3]), list(TEMPERATURES[3:])]}
        for label, grid in shapes.items():
            for composition_shape in ("row", "column"):
                first = self.rows(max(len(grid), len(ONE_COMPOSITION)))
                temperatures = self.put(first, 0, grid)
                if composition_shape == "row":
                    x = self.put(first, 7, [ONE_COMPOSITION])
                else:
                    x = self.put(first, 7, [[v] for v in ONE_COMPOSITION])
                for k, name in enumerate(("enthalpy", "viscosity")):
                    target = self.put(first, 12 + 7 * k, [[0.0] * len(grid[0])] * len(grid))
                    function = "ZEBENTH" if name == "enthalpy" else "ZEBVISC"
                    self.array(target, f"={function}({temperatures};{x})")
                    self.doc.calculateAll()
                    with self.subTest(label, composition=composition_shape, function=function):
                        self.assert_results(
                            target, [[(name, t, ONE_COMPOSITION) for t in row] for row in grid],
                            f"{label} of temperatures, the composition a {composition_shape}")

    def test_a_block_is_a_composition_per_row(self):
        for width, states in BLOCKS.items():
            first = self.rows(len(states))
            temperatures = self.put(first, 0, [[t] for t, _ in states])
            block = self.put(first, 1, [x for _, x in states])
            for k, (function, name, per_state) in enumerate((
                    ("ZEBENTH", "enthalpy", True), ("ZEBVISC", "viscosity", True),
                    ("ZEBDMASS", "density", False),
                    ("ZEBAVMOLW", "average_molecular_weight", False))):
                target = self.put(first, 6 + k, [[0.0]] * len(states))
                call = f"{temperatures};{block}" if per_state else block
                self.array(target, f"={function}({call})")
                self.doc.calculateAll()
                with self.subTest(width=width, function=function):
                    self.assert_results(target, [[(name, t, x)] for t, x in states],
                                        f"a block of {width} columns, {function}")

    def test_a_row_or_a_column_stays_one_composition(self):
        # Three temperatures and a column of three cells: one composition,
        # not one a row; the same for a lone ZEBDMASS over a row or column.
        x = (0.2, 0.5, 0.3)
        first = self.rows(3)
        temperatures = self.put(first, 0, [[250.0], [300.0], [350.0]])
        as_column = self.put(first, 1, [[v] for v in x])
        as_row = self.put(first, 2, [x])
        self.array(f"F{first}:F{first + 2}", f"=ZEBVISC({temperatures};{as_column})")
        self.sheet.getCellRangeByName(f"G{first}").setFormula(f"=ZEBDMASS({as_column})")
        self.sheet.getCellRangeByName(f"H{first}").setFormula(f"=ZEBAVMOLW({as_row})")
        self.doc.calculateAll()
        self.assert_results(f"F{first}:F{first + 2}",
                            [[("viscosity", t, x)] for t in (250.0, 300.0, 350.0)], "column")
        self.assert_results(f"G{first}", [[("density", 0.0, x)]], "column")
        self.assert_results(f"H{first}", [[("average_molecular_weight", 0.0, x)]], "row")

    def test_refusals_show_value_in_every_cell(self):
        first = self.rows(3)
        cell = self.sheet.getCellRangeByName
        temperatures = self.put(first, 0, [[250.0], [300.0], [350.0]])
        block = self.put(first, 1, [(0.1, 0.9), (0.2, 0.8), (0.3, 0.7)])
        cell(f"C{first + 1}").setString("0.8")   # text in the block's second row
        cell(f"D{first}").setValue(0.5)
        cell(f"D{first + 1}").setString("warm")  # text among the temperatures
        cell(f"D{first + 2}").setValue(300.0)
        wide = self.put(first, 4, [(0.1,) * 5] * 3)  # five columns
        refused = {
            "a text entry in a row of the block": f"=ZEBVISC({temperatures};{block})",
            "a text entry, per composition": f"=ZEBDMASS({block})",
            "a text temperature": f"=ZEBENTH(D{first}:D{first + 2};B{first}:C{first})",
            "a block of five columns": f"=ZEBAVMOLW({wide})",
            "three rows of four for two temperatures":
                f"=ZEBVISC(A{first}:A{first + 1};E{first}:H{first + 2})",
            # Columns Y and Z are never filled: empty arrays.
            "an empty block of compositions": f"=ZEBDMASS(Y{first}:Z{first + 2})",
            "an empty range of temperatures": f"=ZEBVISC(Y{first}:Y{first + 2};{block})",
        }
        for k, (why, formula) in enumerate(refused.items()):
            target = f"{column(10 + k)}{first}:{column(10 + k)}{first + 2}"
            self.array(target, formula)
            self.doc.calculateAll()
            for r in range(3):
                shown = cell(target).getCellByPosition(0, r)
                with self.subTest(why, row=r):
                    self.assertEqual((shown.getError(), shown.getString()), (VALUE, "#VALUE!"),
                                     f"{why}: {formula}")


if __name__ == "__main__":
    unittest.main()
