"""The five routines behind Python calls. The wrapper only lays the state out
in a vector, as any host does, and hands back the float the library wrote: it
does no arithmetic of its own."""

import ctypes
import numbers
import operator
import sys

MAX_COMPONENTS = 4

_double_p = ctypes.POINTER(ctypes.c_double)
_int64_p = ctypes.POINTER(ctypes.c_int64)
_MIXTURE_SLOTS = [_double_p, _int64_p, _double_p, ctypes.c_void_p, _int64_p, _int64_p,
                  ctypes.c_void_p]
_MOLWTS_SLOTS = [ctypes.c_void_p, ctypes.c_void_p, _double_p, _int64_p, ctypes.c_void_p,
                 _int64_p, ctypes.c_void_p]
ROUTINES = {
    "QV72NL_ZEBAVMOLW": _MIXTURE_SLOTS,
    "QV72NL_ZEBDMASS": _MIXTURE_SLOTS,
    "QV72NL_ZEBENTH": _MIXTURE_SLOTS,
    "QV72NL_ZEBMOLWTS": _MOLWTS_SLOTS,
    "QV72NL_ZEBVISC": _MIXTURE_SLOTS,
}

# The state layout every call uses: work = [T, second value, x1 .. xn], so
# the temperature is at position 1 and the composition starts at 3.
_POSITIONS = (1, 2, 3)


def _composition(x):
    """x as a list of one to four entries; checked before any call."""
    if isinstance(x, (str, bytes)) or isinstance(x, numbers.Number):
        raise TypeError("composition must be a sequence of one to four numbers, "
                        f"not {type(x).__name__}")
    entries = list(x)
    if not 1 <= len(entries) <= MAX_COMPONENTS:
        raise ValueError(f"composition has {len(entries)} entries; the mixture has "
                         f"{MAX_COMPONENTS} components, so give one to {MAX_COMPONENTS}")
    return entries


class _State:
    """One host vector with its positions, reused across temperatures."""

    def __init__(self, x):
        entries = _composition(x)
        self.work = (ctypes.c_double * (2 + len(entries)))(0.0, 0.0, *entries)
        self.ncomp = ctypes.c_int64(len(entries))
        self.positions = (ctypes.c_int64 * 3)(*_POSITIONS)
        self.composition_position = ctypes.c_int64(_POSITIONS[2])
        self.result_position = ctypes.c_int64(1)
        self.result = (ctypes.c_double * 1)()

    def call(self, routine, slot5):
        routine(self.work, ctypes.byref(self.ncomp), self.result, None, slot5,
                ctypes.byref(self.result_position), None)
        return self.result[0]


class Library:
    """A loaded zebprops library. Compositions are sequences of one to four
    entries, component k first-to-last, in any scale; temperatures are in
    kelvin. Use :func:`zebprops.load` to get one."""

    def __init__(self, cdll, path=None):
        self.path = path
        self._cdll = cdll
        for name, slots in ROUTINES.items():
            try:
                routine = getattr(cdll, name)
            except AttributeError:
                raise OSError(f"{path or cdll} is not the zebprops library: it lacks "
                              f"routine {name}") from None
            routine.argtypes = slots
            routine.restype = None
        self._avmolw = cdll.QV72NL_ZEBAVMOLW
        self._dmass = cdll.QV72NL_ZEBDMASS
        self._enth = cdll.QV72NL_ZEBENTH
        self._molwts = cdll.QV72NL_ZEBMOLWTS
        self._visc = cdll.QV72NL_ZEBVISC

    def __repr__(self):
        return f"zebprops.Library({self.path!r})"

    def average_molecular_weight(self, x):
        """Average molecular weight (kg/kmol), the composition normalised by
        its sum."""
        state = _State(x)
        return state.call(self._avmolw, ctypes.byref(state.composition_position))

    def molecular_weights(self, n=MAX_COMPONENTS):
        """Molecular weights (kg/kmol) of components 1 to n, as a list."""
        n = operator.index(n)
        if not 1 <= n <= MAX_COMPONENTS:
            raise ValueError(f"n is {n}; the mixture has components 1 to {MAX_COMPONENTS}")
        out = (ctypes.c_double * n)()
        ncomp, first = ctypes.c_int64(n), ctypes.c_int64(1)
        self._molwts(None, None, out, ctypes.byref(ncomp), None, ctypes.byref(first), None)
        return list(out)

    def density(self, x):
        """Mass density (kg/m³); it does not depend on temperature."""
        state = _State(x)
        return state.call(self._dmass, state.positions)

    def enthalpy(self, T, x):
        """Enthalpy (kJ/mol of the composition's basis) from the ice point.
        T is a temperature, a sequence of them (giving a list) or a numpy
        array (giving an array of the same shape)."""
        return self._over_temperatures(self._enth, T, x)

    def viscosity(self, T, x):
        """Viscosity (Pa·s). T as for :meth:`enthalpy`."""
        return self._over_temperatures(self._visc, T, x)

    def _over_temperatures(self, routine, T, x):
        state = _State(x)
        numpy = sys.modules.get("numpy")  # an array can only come from a loaded numpy
        if numpy is not None and isinstance(T, numpy.ndarray):
            temperatures = T
            out = numpy.empty(T.shape, dtype=numpy.float64)
            for i, t in enumerate(temperatures.flat):
                state.work[0] = t
                out.flat[i] = state.call(routine, state.positions)
            return out
        if isinstance(T, numbers.Real):
            state.work[0] = T
            return state.call(routine, state.positions)
        if isinstance(T, (str, bytes)):
            raise TypeError("temperature must be a number or a sequence of numbers")
        out = []
        for t in T:
            state.work[0] = t
            out.append(state.call(routine, state.positions))
        return out
