"""zebprops from Python: the mixture's properties through the native library.

    import zebprops
    lib = zebprops.load()
    lib.viscosity(298.15, [0.25, 0.25, 0.25, 0.25])      # Pa s
    lib.enthalpy([280.0, 300.0], [1.0, 1.0])               # kJ/mol, one per T

Only the standard library (ctypes) is needed; numpy arrays of temperatures
are accepted where numpy is installed, and ``python3 -m zebprops plot``
draws a property against temperature where matplotlib is.
"""

from .library import MAX_COMPONENTS, Library
from .loader import LIBRARY_ENV, default_candidates, load, system_names

__all__ = ["LIBRARY_ENV", "MAX_COMPONENTS", "Library", "default_candidates", "load",
           "system_names"]


def _checkout_version():
    """The project's version as a source checkout's CMakeLists.txt gives it,
    for the package used straight from bindings/python."""
    import os
    import re
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                        "CMakeLists.txt")
    try:
        with open(path, encoding="utf-8") as f:
            found = re.search(r"project\(zebprops\s+VERSION\s+(\S+)", f.read())
    except OSError:
        found = None
    return found.group(1) if found else "unknown"


# The build writes _version.py into every package it installs or packs.
try:
    from ._version import __version__
except ImportError:
    __version__ = _checkout_version()
