"""The example sheet of docs/spreadsheets.md: the five functions on one
state in a headless Calc with the extension installed, saved as
example.ods and as example.pdf (one small page, for pdftoppm to turn into
the picture). Prints the cells' values as "name value unit" lines, each the
shortest text that reads back to the cell's double.

    /usr/bin/python3 tests/bindings/libreoffice/example_sheet.py OXT FOLDER
"""

import os
import sys

from calc_office import CalcOffice

TEMPERATURE = 298.15
COMPOSITION = (0.1, 0.2, 0.3, 0.4)
# label, formula, unit, the name the docs test reads
ROWS = (
    ("average molecular weight", "=ZEBAVMOLW(B2:E2)", "kg/kmol", "average_molecular_weight"),
    ("density", "=ZEBDMASS(B2:E2)", "kg/m³", "density"),
    ("enthalpy", "=ZEBENTH(A2;B2:E2)", "kJ/mol", "enthalpy"),
    ("viscosity", "=ZEBVISC(A2;B2:E2)", "Pa·s", "viscosity"),
    ("viscosity, inline array", "=ZEBVISC(298.15;{0.1;0.2;0.3;0.4})", "Pa·s", None),
    ("five cells: refused", "=ZEBVISC(A2;B2:F2)", "", None),
    ("all zero: NaN", "=ZEBAVMOLW({0;0;0;0})", "", None),
)
MOLWTS_ROW = 12
UNITS = {"kg/m³": "kg/m3", "Pa·s": "Pa.s"}


def build(doc):
    sheet = doc.Sheets.getByIndex(0)
    cell = sheet.getCellRangeByName
    for column, text in zip("ABCDEF", ("T / K", "x1", "x2", "x3", "x4", "x5")):
        cell(f"{column}1").setString(text)
    cell("A2").setValue(TEMPERATURE)
    for column, x in zip("BCDE", COMPOSITION):
        cell(f"{column}2").setValue(x)
    cell("F2").setValue(0.5)
    for column, text in zip("ABCD", ("property", "formula", "value", "unit")):
        cell(f"{column}4").setString(text)
    for row, (label, formula, unit, _) in enumerate(ROWS, start=5):
        cell(f"A{row}").setString(label)
        cell(f"C{row}").setFormula(formula)
        cell(f"B{row}").setFormula(f"=FORMULA(C{row})")
        cell(f"D{row}").setString(unit)
    cell(f"A{MOLWTS_ROW}").setString("molecular weights (array)")
    cell(f"C{MOLWTS_ROW}:F{MOLWTS_ROW}").setArrayFormula("=ZEBMOLWTS(4)")
    cell(f"B{MOLWTS_ROW}").setFormula(f"=FORMULA(C{MOLWTS_ROW})")
    cell(f"G{MOLWTS_ROW}").setString("kg/kmol")
    # Every digit Calc shows (it shows up to 15 significant ones).
    formats = doc.NumberFormats
    locale = doc.CharLocale
    general = formats.queryKey("0.0000000000###", locale, False)
    if general == -1:
        general = formats.addNew("0.0000000000###", locale)
    cell(f"C5:C{4 + len(ROWS)}").NumberFormat = general
    cell(f"C{MOLWTS_ROW}:F{MOLWTS_ROW}").NumberFormat = general
    columns = sheet.Columns
    for index, width in enumerate((5000, 7600, 4000, 4000, 4000, 4000, 1900)):
        columns.getByIndex(index).Width = width  # 1/100 mm
    doc.calculateAll()

    # One page the size of the table, with the grid and the row and column
    # headings, as the sheet looks on screen.
    page = doc.StyleFamilies.getByName("PageStyles").getByName(
        sheet.PageStyle)
    page.Width, page.Height = 32200, 6700
    for side in ("LeftMargin", "RightMargin", "TopMargin", "BottomMargin"):
        setattr(page, side, 300)
    page.HeaderIsOn = page.FooterIsOn = False
    page.PrintGrid = page.PrintHeaders = True
    return sheet


def values(sheet):
    cell = sheet.getCellRangeByName
    lines = []
    for row, (_, _, unit, name) in enumerate(ROWS, start=5):
        if name:
            lines.append(f"{name} {cell(f'C{row}').getValue()!r} {UNITS.get(unit, unit)}")
    for k, column in enumerate("CDEF", start=1):
        lines.append(f"molecular_weight_{k} {cell(f'{column}{MOLWTS_ROW}').getValue()!r} kg/kmol")
    return lines


def main(oxt, folder):
    folder = os.path.abspath(folder)
    os.makedirs(folder, exist_ok=True)
    with CalcOffice(os.path.join(folder, "office")) as office:
        office.add_extension(oxt)
        doc = office.new_sheet()
        sheet = build(doc)
        for line in values(sheet):
            print(line)
        office.save(doc, os.path.join(folder, "example.ods"), "calc8")
        office.save(doc, os.path.join(folder, "example.pdf"), "calc_pdf_Export")
        doc.close(True)
    print(f"wrote {folder}/example.ods and example.pdf", file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[-1].strip())
    main(*sys.argv[1:])
