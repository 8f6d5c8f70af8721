"""The zebprops cell functions in LibreOffice Calc: a Python UNO add-in that
LibreOffice loads from the extension and calls once per cell.

Each function checks its arguments as a spreadsheet user expects, hands
them to the zebprops Python package, and returns exactly the double the
library wrote. A refusal raises a UNO RuntimeException, which Calc shows as
#VALUE!; a NaN or infinite result is left to Calc, which shows #NUM!.

The package is the extension's own copy, under a private module name and
imported from its file, so an installed python3-zebprops never stands in
for it; it loads the library the extension carries for this LibreOffice's
platform, by path."""

import os
import sys
import threading
import types

import unohelper
from com.sun.star.uno import RuntimeException
from org.zebprops.calc import XFunctions

# The service Calc creates, by name: stored in every .ods that calls a
# function, so it never changes.
IMPLEMENTATION = "org.zebprops.calc.Functions"
SERVICES = ("com.sun.star.sheet.AddIn",)

HERE = os.path.dirname(os.path.abspath(__file__))
EXTENSION = os.path.dirname(HERE)
# The private names the extension's own modules are imported under.
PACKAGE = "_zebprops_calc"
PLATFORMS = "_zebprops_calc_platforms"

MAX_COMPONENTS = 4


class Refusal(RuntimeException):
    """An argument the functions do not take; Calc shows #VALUE!."""

    def __init__(self, message):
        RuntimeException.__init__(self, "zebprops: " + message, None)


def _import(name, path, folder=None):
    """The module at `path` (a package when `folder` is given), imported
    under its private `name` whatever sys.path holds. A package's own
    relative imports then find its modules in `folder`."""
    module = sys.modules.get(name)
    if module is not None:
        return module
    module = types.ModuleType(name)
    module.__file__ = path
    if folder is None:
        module.__package__ = ""
    else:
        module.__package__ = name
        module.__path__ = [folder]
    with open(path, encoding="utf-8") as f:
        code = compile(f.read(), path, "exec")
    sys.modules[name] = module
    try:
        exec(code, module.__dict__)
    except BaseException:
        del sys.modules[name]
        raise
    return module


platforms = _import(PLATFORMS, os.path.join(HERE, "platforms.py"))


def carried(extension=EXTENSION):
    """The platforms whose library the extension holds."""
    return [where for where, member in sorted(platforms.LIBRARIES.items())
            if os.path.isfile(os.path.join(extension, *member.split("/")))]


_lock = threading.Lock()
_loaded = None


def _library():
    """The library for this LibreOffice, loaded by path on the first call
    (calls arrive one at a time, on UNO threads)."""
    global _loaded
    with _lock:
        if _loaded is None:
            where = platforms.running_platform()
            if where not in carried():
                names = ", ".join(platforms.name_of(p) for p in carried()) or "none"
                raise Refusal(f"this extension has no library for {platforms.name_of(where)} "
                              f"({where[2]}-bit); it has one for: {names}")
            folder = os.path.join(HERE, PACKAGE)
            package = _import(PACKAGE, os.path.join(folder, "__init__.py"), folder)
            path = os.path.join(EXTENSION, *platforms.LIBRARIES[where].split("/"))
            _loaded = package.load(path)
        return _loaded


def _cells(argument):
    """The values of a cell argument, row by row. Calc passes a number, one
    cell, a range or an inline array as rows of values: a float for a
    number, a str for text, None for an empty cell."""
    return [value for row in argument for value in row]


def _number(value):
    # Calc gives every number as a float; bool is an int subclass, never a number here.
    return isinstance(value, float)


def _composition(argument):
    values = _cells(argument)
    if not 1 <= len(values) <= MAX_COMPONENTS:
        raise Refusal(f"a composition has 1 to {MAX_COMPONENTS} cells, not {len(values)}")
    for k, value in enumerate(values, start=1):
        if value is None:
            raise Refusal(f"composition entry {k} is an empty cell")
        if not _number(value):
            raise Refusal(f"composition entry {k} is not a number: {value!r}")
    return values


def _single_number(argument, what):
    values = _cells(argument)
    if len(values) != 1 or not _number(values[0]):
        shown = values[0] if len(values) == 1 else f"{len(values)} cells"
        raise Refusal(f"the {what} must be one number, not {shown!r}")
    return values[0]


def _count(argument):
    count = _single_number(argument, "count")
    if count != int(count) or not 1 <= count <= MAX_COMPONENTS:
        raise Refusal(f"the count must be an integer from 1 to {MAX_COMPONENTS}, not {count!r}")
    return int(count)


class Functions(unohelper.Base, XFunctions):
    """The cell functions. Calc matches each to its name and help texts in
    the extension's CalcAddIns.xcu by the method name."""

    def __init__(self, context):
        self.context = context

    def zebavmolw(self, composition):
        x = _composition(composition)
        return _library().average_molecular_weight(x)

    def zebmolwts(self, count):
        n = _count(count)
        return (tuple(_library().molecular_weights(n)),)

    def zebdmass(self, composition):
        x = _composition(composition)
        return _library().density(x)

    def zebenth(self, temperature, composition):
        t = _single_number(temperature, "temperature")
        x = _composition(composition)
        return _library().enthalpy(t, x)

    def zebvisc(self, temperature, composition):
        t = _single_number(temperature, "temperature")
        x = _composition(composition)
        return _library().viscosity(t, x)


g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(Functions, IMPLEMENTATION, SERVICES)
