"""The five Calc cell functions as users see them: name, method, and the
help texts of the Function Wizard. This table is the one place those texts
are written: build_oxt.py generates CalcAddIns.xcu from it and checks it
against the interface in zebprops.idl, the Excel add-in's registrations
are generated from it (bindings/excel/write_registrations.py), and the
tests read the names here.

A function's name and its method's name are stored in users' files (the
name in .xlsx, service.method in .ods): they never change once released."""

from collections import namedtuple

Argument = namedtuple("Argument", "name display description")
Function = namedtuple("Function", "name method description arguments")

# The one service Calc creates the functions from, by this name, and the
# name stored with every call in an .ods file.
IMPLEMENTATION = "org.zebprops.calc.Functions"

# Every function sits in the Function Wizard's Add-In category.
CATEGORY = "Add-In"

# The name the Extension Manager and Excel's Add-in Manager show.
ADD_IN_NAME = "zebprops cell functions"

_COMPOSITION = Argument(
    "composition", "composition",
    "One to four cells, or an inline array such as {0.1;0.2;0.3;0.4}: the amounts of "
    "components 1 to 4 in any scale, read row by row. In an array formula, a block of "
    "2 to 4 columns is one composition per row. Empty or text cells give #VALUE!.")
_TEMPERATURE = Argument(
    "temperature", "temperature",
    "The temperature in kelvin: a number or one cell holding a number. In an array "
    "formula, a range of temperatures gives a result for each, in its shape.")

FUNCTIONS = (
    Function("ZEBAVMOLW", "zebavmolw",
             "Average molecular weight of the mixture in kg/kmol, the composition "
             "normalised by its sum.",
             (_COMPOSITION,)),
    Function("ZEBMOLWTS", "zebmolwts",
             "Molecular weights in kg/kmol of components 1 to count, as a row: enter it "
             "as an array formula over count cells of a row.",
             (Argument("count", "count",
                       "How many components, 1 to 4 (an integer)."),)),
    Function("ZEBDMASS", "zebdmass",
             "Mass density of the mixture in kg/m³, the mass-fraction mean of the "
             "component densities. It does not depend on temperature.",
             (_COMPOSITION,)),
    Function("ZEBENTH", "zebenth",
             "Enthalpy of the mixture from the ice point in kJ/mol of the "
             "composition's basis; the composition is not normalised.",
             (_TEMPERATURE, _COMPOSITION)),
    Function("ZEBVISC", "zebvisc",
             "Viscosity of the mixture in Pa·s; the composition is not normalised.",
             (_TEMPERATURE, _COMPOSITION)),
)

NAMES = tuple(function.name for function in FUNCTIONS)
