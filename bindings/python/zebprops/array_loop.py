"""The array loop (libzebprops_arrays, zebprops_arrays.dll), the small C
library that walks many states in one foreign call. The package hands it the
routines of the library it loaded, so the loop calls that library, whichever
file it is; ctypes releases Python's lock for the call, so threads that call
at once run in parallel. Array calls need it; there is no Python loop to
fall back on, so when it cannot be loaded an array call says so."""

import ctypes
import glob
import os

from . import _build_facts
from .loader import default_candidates

# The loop's file name, as the build names it.
LOOP_FILE = _build_facts.LOOP_FILE

c_int64, c_void_p = ctypes.c_int64, ctypes.c_void_p


def loop_candidates(library_path):
    """Where the loop is looked for, in order: where the library's own rule
    looks for the library (a wheel's copy beside the package, the library
    directory libzebprops-arrays1 installs into, a build tree's lib/), the
    folder of the library that was loaded, then the system loader's search
    by the loop's file name."""
    places = [os.path.join(os.path.dirname(c), LOOP_FILE) for c in default_candidates()]
    if library_path and os.path.dirname(library_path):
        places.append(os.path.join(os.path.dirname(os.path.abspath(library_path)), LOOP_FILE))
    places.append(LOOP_FILE)
    return places


class Loop:
    """The loop's entry points that take a routine by its address: the
    loop itself, and the search for the temperature at a given enthalpy
    beside it. Both walk states laid out alike: a shape, and the address
    and strides (counted in doubles) of the first argument (T or h), of
    the composition x and of the results."""

    def __init__(self, cdll, path):
        self.path = path
        apply = cdll.zebprops_arrays_apply
        apply.restype = c_int64
        apply.argtypes = (c_void_p, c_int64, c_int64, c_void_p, c_void_p, c_void_p, c_void_p,
                          c_void_p, c_int64, c_int64, c_void_p, c_void_p)
        self._apply = apply
        try:
            invert = cdll.zebprops_arrays_temperature_from_enthalpy_apply
        except AttributeError:  # a loop older than the search
            invert = None
        else:
            invert.restype = c_int64
            invert.argtypes = apply.argtypes[:1] + apply.argtypes[2:]
        self._invert = invert

    def run(self, routine, slot5_count, shape, t, t_strides, x, x_strides, x_entry_stride,
            ncomp, out, out_strides):
        """One call of the routine over states of the given shape;
        slot5_count is how many integers it reads in slot 5."""
        Extents = c_int64 * max(1, len(shape))
        self._checked(self._apply(ctypes.cast(routine, c_void_p), slot5_count, len(shape),
                                  Extents(*shape), t, Extents(*t_strides), x,
                                  Extents(*x_strides), x_entry_stride, ncomp, out,
                                  Extents(*out_strides)))

    def temperatures_from_enthalpy(self, enthalpy, shape, h, h_strides, x, x_strides,
                                   x_entry_stride, ncomp, out, out_strides):
        """One search a state over states of the given shape, each for
        the temperature at which the routine `enthalpy` gives h."""
        if self._invert is None:
            raise OSError(f"zebprops: the array loop {self.path} is older than this package: "
                          "it has no temperature_from_enthalpy")
        Extents = c_int64 * max(1, len(shape))
        self._checked(self._invert(ctypes.cast(enthalpy, c_void_p), len(shape),
                                   Extents(*shape), h, Extents(*h_strides), x,
                                   Extents(*x_strides), x_entry_stride, ncomp, out,
                                   Extents(*out_strides)))

    def _checked(self, status):
        if status != 0:  # the arguments built here are always valid
            raise RuntimeError(f"zebprops: the array loop {self.path} refused the call "
                               f"(status {status})")


def open_loop(library_path):
    """(Loop, None) or (None, why not), so that only array calls fail."""
    looked = []
    seen = set()
    for place in loop_candidates(library_path):
        matches = sorted(glob.glob(place)) if "*" in place else [place]
        for path in matches:
            key = os.path.normcase(os.path.abspath(path))
            if key in seen:
                continue
            seen.add(key)
            by_name = path == LOOP_FILE
            if not by_name and not os.path.isfile(path):
                looked.append(f"{path} (not there)")
                continue
            try:
                return Loop(ctypes.CDLL(path), path), None
            except (OSError, AttributeError) as error:
                looked.append(f"{path} ({error})")
    return None, (f"zebprops: array calls need the array loop {LOOP_FILE}, which cannot be "
                  "loaded; it ships beside the package (a wheel) or the library (a build tree, "
                  "Debian's libzebprops-arrays1). Looked in: " +
                  "; ".join(looked))
