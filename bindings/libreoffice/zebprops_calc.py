"""The zebprops cell functions in LibreOffice Calc: a Python UNO add-in that
LibreOffice loads from the extension and calls once per formula: once for
a cell, or once for a whole range as an array formula.

Each function checks its arguments as a spreadsheet user expects
(cell_arguments.py), hands them to the zebprops Python package, and
returns exactly the doubles the library wrote. A refusal
(cell_arguments.Refused) reaches Calc as a UNO RuntimeException with the
refusal's message, which Calc shows as #VALUE!; a NaN or infinite result
is left to Calc, which shows #NUM!.

The package is the extension's own copy, under a private module name and
imported from its file, so an installed python3-zebprops never stands in
for it; it loads the library the extension carries for this LibreOffice's
platform, by path."""

import functools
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
ARGUMENTS = "_zebprops_calc_arguments"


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
arguments = _import(ARGUMENTS, os.path.join(HERE, "cell_arguments.py"))


def library_in(folder, extension=EXTENSION):
    """The library that a platform's folder of the extension holds, or None."""
    path = os.path.join(extension, *folder.split("/"))
    files = sorted(os.listdir(path)) if os.path.isdir(path) else []
    return os.path.join(path, files[0]) if len(files) == 1 else None


def carried(extension=EXTENSION):
    """The platforms whose library the extension holds."""
    return [where for where, folder in sorted(platforms.LIBRARIES.items())
            if library_in(folder, extension)]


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
                raise arguments.Refused(f"this extension has no library for "
                                        f"{platforms.name_of(where)} ({where[2]}-bit); it has "
                                        f"one for: {names}")
            folder = os.path.join(HERE, PACKAGE)
            package = _import(PACKAGE, os.path.join(folder, "__init__.py"), folder)
            path = library_in(platforms.library_of(where))
            _loaded = package.load(path)
        return _loaded


def _refusals_to_calc(function):
    """The cell function, its refusals raised as the UNO RuntimeException
    Calc shows as #VALUE!, with the refusal's message."""
    @functools.wraps(function)
    def cell_function(*given):
        try:
            return function(*given)
        except arguments.Refused as refused:
            raise RuntimeException(str(refused), None) from None
    return cell_function


class Functions(unohelper.Base, XFunctions):
    """The cell functions. Calc matches each to its name and help texts in
    the extension's CalcAddIns.xcu by the method name. Each returns rows of
    results: one for a single state, or an array in the shape of its
    temperatures or one a row of its compositions, entered as an array
    formula; the range is then one call of the bridge, not one a cell."""

    def __init__(self, context):
        self.context = context

    @_refusals_to_calc
    def zebavmolw(self, composition):
        return _per_composition(composition, "average_molecular_weight")

    @_refusals_to_calc
    def zebmolwts(self, count):
        n = arguments.count(count)
        return (tuple(_library().molecular_weights(n)),)

    @_refusals_to_calc
    def zebdmass(self, composition):
        return _per_composition(composition, "density")

    @_refusals_to_calc
    def zebenth(self, temperature, composition):
        return _per_state(temperature, composition, "enthalpy")

    @_refusals_to_calc
    def zebvisc(self, temperature, composition):
        return _per_state(temperature, composition, "viscosity")


def _per_composition(composition, routine):
    xs = arguments.compositions(composition)
    call = getattr(_library(), routine)
    return arguments.in_shape([call(x) for x in xs], (len(xs), 1))


def _per_state(temperature, composition, routine):
    where, states = arguments.states(temperature, composition)
    call = getattr(_library(), routine)
    # One call of the library a state, through the package's scalar path:
    # the extension carries the library alone, not the package's array
    # loop, and the office's bridge, paid once for the whole range, costs
    # far more than these calls.
    return arguments.in_shape([call(t, x) for t, x in states], where)


g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(Functions, IMPLEMENTATION, SERVICES)
