"""zebprops from Python: the mixture's properties through the native library.

    import zebprops
    lib = zebprops.load()
    lib.viscosity(298.15, [0.25, 0.25, 0.25, 0.25])      # Pa s
    lib.enthalpy([280.0, 300.0], [1.0, 1.0])               # kJ/mol, one per T

Only the standard library (ctypes) is needed; numpy arrays of temperatures
are accepted where numpy is installed, and ``python3 -m zebprops plot``
draws a property against temperature where matplotlib is.
"""

from . import _build_facts
from .library import MAX_COMPONENTS, Library, load
from .loader import LIBRARY_ENV, default_candidates, system_names

__all__ = ["LIBRARY_ENV", "MAX_COMPONENTS", "Library", "default_candidates", "load",
           "system_names"]


# The build's version: its _version.py, or a source checkout's build tree's.
__version__ = _build_facts.VERSION
