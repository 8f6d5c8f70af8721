"""The five cell functions in a real headless LibreOffice Calc, with the
extension built as the `oxt` target builds it and installed into a
throwaway profile: every cell's value is the tool's double bit for bit,
each refusal shows its error, a saved .ods reopens to the same bits, and
workbooks move to and from Excel's formats. Runs under /usr/bin/python3,
which has uno; each class is one CTest test with an office of its own."""

import os
import sys
import unittest
import zipfile

from calc_office import NUM, VALUE, CalcOffice
from direct_calls import bits
from extension_build import LIBRARY, PLATFORM, ROUTE, WORK, build_oxt
from tool_reference import tool_values

# Temperature (K) and composition of each row: one to four components, zero
# entries, cold and hot, a composition whose total overflows (the average
# and the density come out as in a small scale, the viscosity overflows) and
# one that is huge but finite, and states whose result is infinite or NaN.
STATES = (
    (298.15, (1.0,)),
    (250.0, (0.3, 0.7)),
    (320.0, (0.2, 0.3, 0.5)),
    (298.15, (0.1, 0.2, 0.3, 0.4)),
    (200.0, (0.5, 0.0, 0.5, 0.0)),
    (400.0, (0.1, 0.2, 0.3, 0.4)),
    (273.1499938964844, (1e308, 1e308, 0.0, 0.0)),
    (298.15, (1e300, 2e300, 3e300, 0.0)),
    (1.0, (1.0, 1.0)),
    (298.15, (0.0, 0.0, 0.0, 0.0)),
)
FIRST_ROW = 2  # row 1 holds the headings
COMPOSITION_COLUMNS = "BCDE"
# column: (formula with {T} and {x} for the row's cells, the tool's name)
SINGLE_RESULTS = {
    "F": ("ZEBAVMOLW({x})", "average_molecular_weight"),
    "G": ("ZEBDMASS({x})", "density"),
    "H": ("ZEBENTH({T};{x})", "enthalpy"),
    "I": ("ZEBVISC({T};{x})", "viscosity"),
    # the composition as an inline array rather than cells
    "J": ("ZEBAVMOLW({inline})", "average_molecular_weight"),
    "K": ("ZEBVISC({T};{inline})", "viscosity"),
}
MOLWTS_COLUMNS = "LMNO"  # ZEBMOLWTS(n), entered as an array over n cells


def extension(name):
    """The .oxt for the test class `name`, in its own folder."""
    return build_oxt(os.path.join(WORK, name)).oxt


def inline(composition):
    return "{" + ";".join(repr(x) for x in composition) + "}"


def fill_states(sheet, states=STATES, separator=";"):
    """Writes the states and the calls on them, a row each; returns
    [(row, T, x)]. separator is the formula's argument separator."""
    cell = sheet.getCellRangeByName
    for column, heading in zip("A" + COMPOSITION_COLUMNS, ("T", "x1", "x2", "x3", "x4")):
        cell(f"{column}1").setString(heading)
    rows = []
    for row, (temperature, composition) in enumerate(states, start=FIRST_ROW):
        cell(f"A{row}").setValue(temperature)
        for column, x in zip(COMPOSITION_COLUMNS, composition):
            cell(f"{column}{row}").setValue(x)
        cells = f"B{row}:{COMPOSITION_COLUMNS[len(composition) - 1]}{row}"
        for column, (formula, _) in SINGLE_RESULTS.items():
            text = formula.format(T=f"A{row}", x=cells, inline=inline(composition))
            cell(f"{column}{row}").setFormula("=" + text.replace(";", separator))
        last = MOLWTS_COLUMNS[len(composition) - 1]
        cell(f"{MOLWTS_COLUMNS[0]}{row}:{last}{row}").setArrayFormula(
            f"=ZEBMOLWTS({len(composition)})")
        rows.append((row, temperature, composition))
    return rows


def assert_functions_known(doc):
    """An add-in of the extension serves the functions once it is added: a
    cell calling one shows neither #NAME? nor Err:504, as it would if the
    office had lost the add-in (see docs/spreadsheets.md on unopkg and a
    new profile)."""
    cell = doc.Sheets.getByIndex(0).getCellByPosition(0, 0)
    cell.setFormula("=ZEBMOLWTS(1)")
    doc.calculateAll()
    shown = cell.getError(), cell.getString()
    cell.setFormula("")
    if shown[0] in (504, 525):
        raise AssertionError(f"=ZEBMOLWTS(1) shows {shown[1]} once the extension is added: "
                             "no add-in of the extension serves the functions")


class CellChecks(unittest.TestCase):
    def assert_cell(self, cell, expected, where):
        """expected is the tool's double, or None where the tool has no
        number (NaN or infinite): the cell must then show #NUM!."""
        if expected is None:
            self.assertEqual((cell.getError(), cell.getString()), (NUM, "#NUM!"),
                             f"{where}: {cell.getFormula()}")
            return
        self.assertEqual(cell.getError(), 0, f"{where}: {cell.getFormula()} shows "
                         f"{cell.getString()}")
        self.assertEqual(bits(cell.getValue()), bits(expected),
                         f"{where}: {cell.getFormula()} is {cell.getValue()!r}, the tool "
                         f"gives {expected!r}")

    def assert_states(self, sheet, rows, label):
        """Every call of fill_states' rows equals the tool's value."""
        cell = sheet.getCellRangeByName
        for row, temperature, composition in rows:
            reference = tool_values(temperature, composition, missing_ok=True)
            with self.subTest(label, T=temperature, x=composition):
                for column, (_, name) in SINGLE_RESULTS.items():
                    self.assert_cell(cell(f"{column}{row}"), reference[name],
                                     f"{label} {column}{row}")
                for k, column in enumerate(MOLWTS_COLUMNS[:len(composition)], start=1):
                    self.assert_cell(cell(f"{column}{row}"), reference[f"molecular_weight_{k}"],
                                     f"{label} {column}{row}")


class OfficeTest(CellChecks):
    @classmethod
    def setUpClass(cls):
        print(f"extension carries {LIBRARY} as its {PLATFORM} library, and the {ROUTE} "
              f"add-in for it", file=sys.stderr)
        cls.office = CalcOffice(os.path.join(WORK, cls.__name__, "office")).__enter__()
        try:
            cls.office.add_extension(cls.oxt())
            cls.doc = cls.office.new_sheet()
            assert_functions_known(cls.doc)
            cls.sheet = cls.doc.Sheets.getByIndex(0)
        except BaseException:
            cls.office.stop()
            raise

    @classmethod
    def oxt(cls):
        return extension(cls.__name__)

    @classmethod
    def tearDownClass(cls):
        cls.office.stop()


class Values(OfficeTest):
    def test_every_function_gives_the_tools_bits(self):
        rows = fill_states(self.sheet)
        self.doc.calculateAll()
        self.assert_states(self.sheet, rows, "new sheet")

    def test_a_composition_in_a_column_or_a_block_reads_row_by_row(self):
        cell = self.sheet.getCellRangeByName
        temperature, composition = 310.0, (0.4, 0.3, 0.2, 0.1)
        cell("Q1").setValue(temperature)
        for k, x in enumerate(composition):
            cell(f"R{k + 1}").setValue(x)                  # a column
            cell(f"{'ST'[k % 2]}{k // 2 + 1}").setValue(x)  # a 2x2 block
        cell("U1").setFormula("=ZEBVISC(Q1;R1:R4)")
        cell("U2").setFormula("=ZEBVISC(Q1;S1:T2)")
        cell("U3").setFormula("=ZEBDMASS(R1:R4)")
        self.doc.calculateAll()
        reference = tool_values(temperature, composition)
        self.assert_cell(cell("U1"), reference["viscosity"], "column")
        # With one temperature, a block of four cells is one composition.
        self.assert_cell(cell("U2"), reference["viscosity"], "block")
        self.assert_cell(cell("U3"), reference["density"], "column")


    def test_an_array_over_fewer_or_more_cells_or_a_column(self):
        cell = self.sheet.getCellRangeByName
        cell("Q10:R10").setArrayFormula("=ZEBMOLWTS(4)")
        cell("Q11:U11").setArrayFormula("=ZEBMOLWTS(4)")
        cell("Q12:Q15").setArrayFormula("=TRANSPOSE(ZEBMOLWTS(4))")
        self.doc.calculateAll()
        weights = [tool_values(298.15, (1.0,) * 4)[f"molecular_weight_{k}"] for k in (1, 2, 3, 4)]
        for k, column in enumerate("QR"):
            self.assert_cell(cell(f"{column}10"), weights[k], "fewer cells")
        for k, column in enumerate("QRST"):
            self.assert_cell(cell(f"{column}11"), weights[k], "more cells")
        self.assertEqual(cell("U11").getString(), "#N/A")
        for k in range(4):
            self.assert_cell(cell(f"Q{12 + k}"), weights[k], "a column, transposed")


# Arguments the functions refuse, each with the error the cell shows: the
# add-in's #VALUE!, or an error of Calc's own where Calc refuses before the
# function is called.
BAD_COMPOSITIONS = (
    ("B1:F1", VALUE, "five cells"),
    ("B2:E2", VALUE, "an empty cell among numbers"),
    ("Y1:Z1", VALUE, "only empty cells"),
    ("B3:E3", VALUE, "a text cell"),
    ('"0.5"', VALUE, "a text"),
    ("B4:E4", 504, "an error cell (Calc's own: error in the parameter list)"),
)
BAD_TEMPERATURES = (
    ("G1", VALUE, "a text cell"),
    ("Y1:Y1", VALUE, "an empty cell"),
    ('"298.15"', VALUE, "a text"),
    ("F1:G1", VALUE, "a range holding a text cell"),
    ("C4", 532, "an error cell (Calc's own #DIV/0!)"),
)
BAD_COUNTS = (("0", "zero"), ("5", "five"), ("2.5", "not an integer"), ("-1", "negative"),
              ('"two"', "a text"), ("Y1", "an empty cell"), ("G1", "a text cell"))
# No composition at all: Calc itself refuses the call.
NO_COMPOSITION = (("=ZEBAVMOLW()", 504), ("=ZEBDMASS()", 504), ("=ZEBENTH(A1;)", 502),
                  ("=ZEBVISC(A1;)", 502))


class Refusals(OfficeTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cell = cls.sheet.getCellRangeByName
        cell("A1").setValue(298.15)
        for row in (1, 2, 3, 4):
            for column, x in zip("BCDE", (0.1, 0.2, 0.3, 0.4)):
                cell(f"{column}{row}").setValue(x)
        cell("F1").setValue(0.5)
        cell("C2").setString("")
        cell("C2").setFormula("")     # empty
        cell("D3").setString("0.3")   # text that looks like a number
        cell("C4").setFormula("=1/0")
        cell("G1").setString("warm")
        cls.row = 10

    def shows(self, formula):
        cell = self.sheet.getCellByPosition(0, self.row)
        self.row += 1
        cell.setFormula(formula)
        self.doc.calculateAll()
        return cell.getError(), cell.getString()

    def assert_error(self, formula, error, why):
        with self.subTest(formula, why=why):
            got = self.shows(formula)
            self.assertEqual(got[0], error, f"{formula} ({why}) shows {got[1]}")
            if error == VALUE:
                self.assertEqual(got[1], "#VALUE!")

    def test_compositions(self):
        for argument, error, why in BAD_COMPOSITIONS:
            for call in ("ZEBAVMOLW({x})", "ZEBDMASS({x})", "ZEBENTH(A1;{x})",
                         "ZEBVISC(A1;{x})"):
                self.assert_error("=" + call.format(x=argument), error, why)

    def test_no_composition(self):
        for formula, error in NO_COMPOSITION:
            self.assert_error(formula, error, "Calc's own: an argument missing")

    def test_temperatures(self):
        for argument, error, why in BAD_TEMPERATURES:
            for call in ("ZEBENTH({t};B1:E1)", "ZEBVISC({t};B1:E1)"):
                self.assert_error("=" + call.format(t=argument), error, why)

    def test_counts(self):
        for argument, why in BAD_COUNTS:
            self.assert_error(f"=ZEBMOLWTS({argument})", VALUE, why)

    def test_a_nan_or_infinite_result_shows_num(self):
        self.assertEqual(self.shows("=ZEBAVMOLW({0;0;0;0})"), (NUM, "#NUM!"))
        self.assertEqual(self.shows("=ZEBVISC(1;{1;1})"), (NUM, "#NUM!"))

    def test_a_lone_empty_cell_is_zero_before_the_function_sees_it(self):
        # Calc's rule for a reference to one empty cell, as in =Y1+1: the
        # function is handed 0, which it cannot tell from a typed 0.
        reference = tool_values(0.0, (0.1, 0.2, 0.3, 0.4), missing_ok=True)
        cell = self.sheet.getCellByPosition(0, self.row)
        self.row += 1
        cell.setFormula("=ZEBENTH(Y1;B1:E1)")
        self.doc.calculateAll()
        self.assert_cell(cell, reference["enthalpy"], "ZEBENTH(Y1;B1:E1) with Y1 empty")
        # One component that is 0: the average of nothing is NaN.
        self.assertEqual(self.shows("=ZEBAVMOLW(Y1)"), (NUM, "#NUM!"))

    def test_the_same_cells_compute_once_the_arguments_are_right(self):
        # The refusals above are of the arguments, not of the set-up.
        error, shown = self.shows("=ZEBVISC(A1;B1:E1)")
        self.assertEqual(error, 0, shown)


def fifteen_digits(state):
    """Whether each input of a state has at most 15 significant digits, as
    many as LibreOffice 7.4 writes for a number in an .ods."""
    temperature, composition = state
    return all(float(f"{x:.15g}") == x for x in (temperature, *composition))


class SavedFiles(OfficeTest):
    def test_an_ods_reopens_to_the_same_bits(self):
        # The states whose inputs an .ods keeps exactly: 273.1499938964844,
        # which takes 16 digits, would come back as 273.149993896484.
        states = [state for state in STATES if fifteen_digits(state)]
        rows = fill_states(self.sheet, states)
        self.doc.calculateAll()
        path = os.path.join(WORK, type(self).__name__, "states.ods")
        self.office.save(self.doc, path, "calc8")
        with zipfile.ZipFile(path) as ods:
            content = ods.read("content.xml").decode("utf-8")
        # The name every saved call carries, which therefore never changes.
        for name in ("ZEBAVMOLW", "ZEBMOLWTS", "ZEBDMASS", "ZEBENTH", "ZEBVISC"):
            self.assertIn(f"ORG.ZEBPROPS.CALC.FUNCTIONS.{name}(", content)
        reopened = self.office.open(path)
        try:
            # Recomputed by the functions, not read from the file's cached text.
            reopened.calculateAll()
            sheet = reopened.Sheets.getByIndex(0)
            for row, temperature, composition in rows:
                self.assertEqual(
                    [sheet.getCellRangeByName(f"{column}{row}").getValue()
                     for column in "A" + COMPOSITION_COLUMNS[:len(composition)]],
                    [temperature, *composition])
            self.assert_states(sheet, rows, "reopened .ods")
        finally:
            reopened.close(True)


class ExcelWorkbooks(OfficeTest):
    """Workbooks in Excel's formats: one written as Excel writes calls of the
    VBA module (bindings/excel/zebprops.bas), and Calc's own .xls and .xlsx."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.FINITE = [state for state in STATES
                      if None not in tool_values(*state, missing_ok=True).values()]

    def path(self, name):
        return os.path.join(WORK, type(self).__name__, name)

    def test_an_xlsx_with_the_module_calls_computes(self):
        import openpyxl
        book = openpyxl.Workbook()
        sheet = book.active
        for row, (temperature, composition) in enumerate(self.FINITE, start=FIRST_ROW):
            sheet[f"A{row}"] = temperature
            for column, x in zip(COMPOSITION_COLUMNS, composition):
                sheet[f"{column}{row}"] = x
            cells = f"B{row}:{COMPOSITION_COLUMNS[len(composition) - 1]}{row}"
            for column, (formula, _) in SINGLE_RESULTS.items():
                sheet[f"{column}{row}"] = "=" + formula.format(
                    T=f"A{row}", x=cells, inline=inline(composition).replace(";", ",")
                ).replace(";", ",")
            first, last = MOLWTS_COLUMNS[0], MOLWTS_COLUMNS[len(composition) - 1]
            sheet[f"{first}{row}"] = f"=ZEBMOLWTS({len(composition)})"
            sheet.formula_attributes[f"{first}{row}"] = {"t": "array",
                                                         "ref": f"{first}{row}:{last}{row}"}
        path = self.path("from-excel.xlsx")
        book.save(path)

        doc = self.office.open(path)
        try:
            doc.calculateAll()
            calc = doc.Sheets.getByIndex(0)
            rows = [(row, t, x) for row, (t, x) in enumerate(self.FINITE, start=FIRST_ROW)]
            calls = [calc.getCellRangeByName(f"{column}{row}")
                     for row, _, _ in rows for column in SINGLE_RESULTS]
            if all(cell.getError() == 525 for cell in calls):
                # LibreOffice 7.4 reads no add-in's compatibility name from
                # .xlsx: every call shows #NAME?. The documented way on:
                # replace the names, which Calc then compiles afresh.
                print("this LibreOffice does not map .xlsx names to the add-in (#NAME?); "
                      "checking after Find & Replace of zeb with ZEB", file=sys.stderr)
                replace = calc.createReplaceDescriptor()
                replace.SearchString, replace.ReplaceString = "zeb", "ZEB"
                replace.SearchCaseSensitive = True
                self.assertGreater(calc.replaceAll(replace), 0)
                # Array formulas are entered anew, as over a selected range.
                for row, _, composition in rows:
                    last = MOLWTS_COLUMNS[len(composition) - 1]
                    array = calc.getCellRangeByName(f"{MOLWTS_COLUMNS[0]}{row}:{last}{row}")
                    formula = array.getArrayFormula().strip("{}")  # shown as {=...}
                    array.setArrayFormula(formula.replace("zeb", "ZEB"))
                doc.calculateAll()
            else:
                print("this LibreOffice maps the .xlsx names to the add-in", file=sys.stderr)
            self.assert_states(calc, rows, "from .xlsx")
        finally:
            doc.close(True)

    def saved_and_reopened(self, name, filter_name):
        rows = fill_states(self.sheet, self.FINITE)
        self.doc.calculateAll()
        path = self.path(name)
        self.office.save(self.doc, path, filter_name)
        return path, rows

    def test_calc_writes_xls_with_the_excel_names_and_reads_them_back(self):
        path, rows = self.saved_and_reopened("from-calc.xls", "MS Excel 97")
        with open(path, "rb") as f:
            data = f.read()
        for name in ("ZEBAVMOLW", "ZEBMOLWTS", "ZEBDMASS", "ZEBENTH", "ZEBVISC"):
            # Excel's add-in function names, not Calc's service names.
            self.assertIn(name.encode("ascii"), data)
        self.assertNotIn(b"ORG.ZEBPROPS", data.upper())
        doc = self.office.open(path)
        try:
            doc.calculateAll()
            self.assert_states(doc.Sheets.getByIndex(0), rows, "reopened .xls")
        finally:
            doc.close(True)

    def test_calc_writes_xlsx_that_it_reads_back(self):
        import openpyxl
        path, rows = self.saved_and_reopened("from-calc.xlsx", "Calc Office Open XML")
        row = rows[0][0]
        written = openpyxl.load_workbook(path).active[f"I{row}"].value
        # What Excel then finds in the cell (LibreOffice 7.4 writes the
        # service name, which Excel does not know).
        print(f"Calc writes {written} into .xlsx", file=sys.stderr)
        self.assertRegex(written, rf"^=(ORG\.ZEBPROPS\.CALC\.FUNCTIONS\.)?ZEBVISC"
                                  rf"\(A{row},B{row}(:B{row})?\)$")
        doc = self.office.open(path)
        try:
            doc.calculateAll()
            self.assert_states(doc.Sheets.getByIndex(0), rows, "reopened .xlsx")
        finally:
            doc.close(True)


class WithoutLibrary(OfficeTest):
    """The extension on a platform it has no library for, as on any other
    than those it carries: the extension's own file less its library."""

    @classmethod
    def oxt(cls):
        full = extension(cls.__name__)
        bare = full.replace(".oxt", "-no-library.oxt")
        with zipfile.ZipFile(full) as source, zipfile.ZipFile(bare, "w") as target:
            for item in source.infolist():
                if not item.filename.startswith("lib/"):
                    target.writestr(item, source.read(item))
        return bare

    def test_every_function_shows_value(self):
        cell = self.sheet.getCellRangeByName
        cell("A1").setValue(298.15)
        cell("B1").setValue(1.0)
        formulas = ("=ZEBAVMOLW(B1)", "=ZEBDMASS(B1)", "=ZEBENTH(A1;B1)", "=ZEBVISC(A1;B1)",
                    "=ZEBMOLWTS(1)")
        for row, formula in enumerate(formulas, start=3):
            cell(f"A{row}").setFormula(formula)
        self.doc.calculateAll()
        for row, formula in enumerate(formulas, start=3):
            self.assertEqual((cell(f"A{row}").getError(), cell(f"A{row}").getString()),
                             (VALUE, "#VALUE!"), formula)


if __name__ == "__main__":
    unittest.main()
