"""The five routines behind Python calls. The wrapper only lays the state out
in a vector, as any host does, and hands back the float the library wrote: it
does no arithmetic of its own. Many states at once (a sequence or array of
temperatures, an array of compositions) go to the array loop in one call.

Every refusal is raised before any call, with a message that begins
"zebprops:", names the argument (T, h, x, n) and, for an entry of a sequence or
an array, the entry's index."""

import ctypes
import functools
import numbers
import operator
import sys

from . import _build_facts, containers, loader, numpy_states
from .array_loop import open_loop

MAX_COMPONENTS = _build_facts.MAX_COMPONENTS

# The state layout every call uses: work = [T, second value, x1 .. xn], so
# the temperature is at position 1 and the composition starts at 3.
_POSITIONS = (1, 2, 3)
_COMPOSITION_OFFSET = 2 * ctypes.sizeof(ctypes.c_int64)  # bytes to positions[2]


def _slot5_count(routine):
    """How many integers a single-result routine reads in slot 5: one for
    QV72NL_ZEBAVMOLW, the composition's position; three, every position,
    for the others. The one place the package makes that choice, for its
    own calls and for the array loop's."""
    return 1 if routine.__name__ == "QV72NL_ZEBAVMOLW" else 3


def _doubles(name, values, before=()):
    """A ctypes array of `before` and then `values`, each stored as a
    ctypes double; a TypeError naming the first entry that is no number."""
    try:
        return (ctypes.c_double * max(1, len(before) + len(values)))(*before, *values)
    except TypeError:
        pass
    for k, value in enumerate(values):
        try:
            ctypes.c_double(value)
        except TypeError:
            raise TypeError(f"zebprops: {name}[{k}] is {type(value).__name__}, "
                            "not a real number") from None
    raise AssertionError("unreachable: every entry converts on its own")


def _composition(x):
    """x as a list of one to four entries; checked before any call."""
    entries = None
    if not isinstance(x, (str, bytes, numbers.Number)):
        try:
            entries = list(x)
        except TypeError:
            pass
    if entries is None:
        raise TypeError("zebprops: x must be a sequence of one to four numbers, "
                        f"not {type(x).__name__}")
    if not 1 <= len(entries) <= MAX_COMPONENTS:
        raise ValueError(f"zebprops: x has {len(entries)} entries; the mixture has "
                         f"{MAX_COMPONENTS} components, so give one to {MAX_COMPONENTS}")
    return entries


def _reusable(x):
    """x, or a list of it if it is an iterator that one look would use up."""
    try:
        if iter(x) is x:
            return list(x)
    except TypeError:
        pass
    return x


def _per_point(x):
    """Whether x holds a composition per state: an array of two or more
    dimensions, or a sequence of sequences. x is not an iterator."""
    numpy = sys.modules.get("numpy")
    if numpy is not None and isinstance(x, numpy.ndarray):
        return x.ndim >= 2
    if isinstance(x, (str, bytes)) or isinstance(x, numbers.Number):
        return False
    try:
        entries = list(x)
    except TypeError:
        return False
    return any(not isinstance(e, (numbers.Number, str, bytes)) and hasattr(e, "__len__")
               for e in entries)


def _numpy():
    try:
        import numpy
    except ImportError:
        raise TypeError("zebprops: x holds a composition per state, which needs numpy, and "
                        f"{sys.executable} cannot import it") from None
    return numpy


class _State:
    """One host vector with its positions, and the seven arguments of a call
    built from them: a single call stores the temperature, calls and reads
    the result back; the array loop reads the composition from work."""

    def __init__(self, x):
        entries = _composition(x)
        self.work = _doubles("x", entries, before=(0.0, 0.0))
        self.result = (ctypes.c_double * 1)()
        ncomp = ctypes.c_int64(len(entries))
        positions = (ctypes.c_int64 * 3)(*_POSITIONS)
        first = ctypes.c_int64(1)
        # The arguments by how many integers the routine reads in slot 5:
        # one is positions[2] itself. byref() keeps its object alive for as
        # long as the tuple holds it.
        slot5 = {1: ctypes.byref(positions, _COMPOSITION_OFFSET), 3: positions}
        self.arguments = {count: (self.work, ctypes.byref(ncomp), self.result, None, at,
                                  ctypes.byref(first), None)
                          for count, at in slot5.items()}

    def call(self, routine):
        """The routine's result at the temperature in work."""
        routine(*self.arguments[_slot5_count(routine)])
        return self.result[0]

    def over(self, routine, temperatures):
        """The routine's result at each temperature, as a list."""
        work, result = self.work, self.result
        arguments = self.arguments[_slot5_count(routine)]
        out = []
        append = out.append
        for t in temperatures:
            work[0] = t
            routine(*arguments)
            append(result[0])
        return out


class Library:
    """A loaded zebprops library. Compositions are sequences of one to four
    entries, component k first-to-last, in any scale; temperatures are in
    kelvin. Use :func:`zebprops.load` to get one."""

    def __init__(self, cdll, path=None, *, found_by_rule=False):
        self.path = path
        self._cdll = cdll
        # Whether load() found it by its rule rather than from a path: a
        # copy in another process (pickle) then follows the rule there too.
        self._found_by_rule = found_by_rule
        routines = loader.routines_of(cdll, path)
        for routine in routines.values():
            # No argtypes: every argument is a ctypes object built here of
            # the routine's own type, and checking them again on each call
            # would double its cost.
            routine.restype = None
        self._avmolw = routines["QV72NL_ZEBAVMOLW"]
        self._dmass = routines["QV72NL_ZEBDMASS"]
        self._enth = routines["QV72NL_ZEBENTH"]
        self._molwts = routines["QV72NL_ZEBMOLWTS"]
        self._visc = routines["QV72NL_ZEBVISC"]
        self._loop, self._no_loop = open_loop(path)

    def __repr__(self):
        return f"zebprops.Library({self.path!r})"

    def __reduce__(self):
        """Pickled by how it was loaded, so that a process pool or a Dask
        worker gets its own: load(path) loads the same file, and a Library
        that load() found by its rule is found by the rule again."""
        if self._found_by_rule:
            return (load, ())
        return (load, (self.path if self.path is not None else self._cdll._name,))

    def _array_loop(self):
        if self._loop is None:
            raise OSError(self._no_loop)
        return self._loop

    def _walk(self, routine, inverse=False):
        """The array loop's entry with routine bound: the loop itself, or
        (inverse, routine the enthalpy) the search for the temperature at
        a given enthalpy."""
        loop = self._array_loop()
        if inverse:
            return functools.partial(loop.temperatures_from_enthalpy, routine)
        return functools.partial(loop.run, routine, _slot5_count(routine))

    def _states(self, routine, T, x, name="T", inverse=False):
        """The routine over an array of states (see numpy_states.evaluate)."""
        return numpy_states.evaluate(_numpy(), self._walk(routine, inverse), T, x, name)

    def _of_composition(self, routine, key, x):
        if containers.any_of_theirs(x):
            return containers.apply(functools.partial(self._of_plain_composition, routine), key,
                                    containers.NO_TEMPERATURE, x)
        return self._of_plain_composition(routine, x)

    def _of_plain_composition(self, routine, x):
        x = _reusable(x)
        if _per_point(x):
            return self._states(routine, None, x)
        return _State(x).call(routine)

    def average_molecular_weight(self, x):
        """Average molecular weight (kg/kmol), the composition normalised by
        its sum. An array x of compositions along its last axis gives an
        array of shape x.shape[:-1]."""
        return self._of_composition(self._avmolw, "average_molecular_weight", x)

    def molecular_weights(self, n=MAX_COMPONENTS):
        """Molecular weights (kg/kmol) of components 1 to n, as a list."""
        try:
            n = operator.index(n)
        except TypeError:
            raise TypeError(f"zebprops: n must be an integer, not {type(n).__name__}") from None
        if not 1 <= n <= MAX_COMPONENTS:
            raise ValueError(f"zebprops: n is {n}; the mixture has components 1 to "
                             f"{MAX_COMPONENTS}")
        out = (ctypes.c_double * n)()
        ncomp, first = ctypes.c_int64(n), ctypes.c_int64(1)
        self._molwts(None, None, out, ctypes.byref(ncomp), None, ctypes.byref(first), None)
        return list(out)

    def density(self, x):
        """Mass density (kg/m³); it does not depend on temperature. x as
        for :meth:`average_molecular_weight`."""
        return self._of_composition(self._dmass, "density", x)

    def enthalpy(self, T, x):
        """Enthalpy (kJ/mol of the composition's basis) from the ice point.
        T is a temperature (giving a float), a sequence of them (giving a
        list) or a numpy array (giving an array of the same shape).

        A single temperature is any real number: a float, an int, a numpy
        floating or integer scalar or a fractions.Fraction, converted with
        float(). A bool (True, False, numpy.bool_) raises TypeError, and so
        does a number that is not real (complex, decimal.Decimal).

        x may hold a composition per state on its last axis (a numpy array
        of two or more dimensions, or anything numpy.asarray makes one of):
        the shapes of T and x[..., 0] then broadcast by numpy's rules, and
        the result is a float64 array of the broadcast shape.

        pandas, xarray and pint objects give results of their kind: a
        Series named after the property with the states' index, a
        DataArray with the arguments' dimensions and coordinates, a
        Quantity in kJ/mol (see containers.py)."""
        return self._over_temperatures(self._enth, "enthalpy", T, x)

    def viscosity(self, T, x):
        """Viscosity (Pa·s). T as for :meth:`enthalpy`."""
        return self._over_temperatures(self._visc, "viscosity", T, x)

    def temperature_from_enthalpy(self, h, x):
        """The temperature (K) at which the enthalpy is h (kJ/mol of the
        composition's basis): of the doubles in [200 K, 2000 K], the
        smallest whose enthalpy is nearest to h; NaN where the composition
        or h is outside what the search takes (docs/numerical.md, "The
        temperature at a given enthalpy"). h and x as T and x for
        :meth:`enthalpy`; a pint Quantity h in any unit of energy per
        amount of substance gives a Quantity in kelvin."""
        return self._over_temperatures(self._enth, "temperature", h, x, name="h",
                                       inverse=True)

    def _over_temperatures(self, routine, key, T, x, name="T", inverse=False):
        """routine over T (the argument called name) and x, or with inverse
        the temperature at each enthalpy T, by the package's array rules."""
        if containers.any_of_theirs(T, x):
            return containers.apply(functools.partial(self._over_plain_temperatures, routine,
                                                      name=name, inverse=inverse),
                                    key, T, x, name=name)
        return self._over_plain_temperatures(routine, T, x, name, inverse)

    def _over_plain_temperatures(self, routine, T, x, name="T", inverse=False):
        x = _reusable(x)
        if _per_point(x):
            return self._states(routine, T, x, name, inverse)
        state = _State(x)
        numpy = sys.modules.get("numpy")  # an array can only come from a loaded numpy
        if numpy is not None and isinstance(T, numpy.ndarray):
            return self._states(routine, T, state.work[2:], name, inverse)
        # True or False as a temperature is a slip, not 1 K or 0 K.
        if isinstance(T, bool) or (numpy is not None and isinstance(T, numpy.bool_)):
            raise TypeError(f"zebprops: {name} must be a real number, not bool")
        if isinstance(T, numbers.Real):
            # float() rounds a Fraction or an int too long for binary64 once,
            # correctly, and widens a float32 exactly.
            if inverse:
                return self._sequence(routine, state, [float(T)], name, inverse)[0]
            return state.over(routine, [float(T)])[0]
        if isinstance(T, numbers.Number):
            raise TypeError(f"zebprops: {name} must be a real number, not {type(T).__name__}")
        if isinstance(T, (str, bytes)):
            raise TypeError(f"zebprops: {name} must be a number or a sequence of numbers, not "
                            f"{type(T).__name__}")
        return self._sequence(routine, state, T, name, inverse)

    def _sequence(self, routine, state, T, name="T", inverse=False):
        """A list of the routine's results at the values of a sequence, in
        one call of the loop; numpy is not needed. Each value is stored as
        a ctypes double, as the single call stores it."""
        walk = self._walk(routine, inverse)
        try:
            values = list(T)
        except TypeError:
            raise TypeError(f"zebprops: {name} must be a number or a sequence of numbers, not "
                            f"{type(T).__name__}") from None
        n = len(values)
        t = _doubles(name, values)
        out = (ctypes.c_double * max(1, n))()
        ncomp = len(state.work) - 2
        composition = ctypes.addressof(state.work) + 2 * ctypes.sizeof(ctypes.c_double)
        walk((n,), ctypes.addressof(t), (1,), composition, (0,), 1, ncomp,
             ctypes.addressof(out), (1,))
        return list(out)[:n]


def load(path=None):
    """Loads the zebprops library and returns a :class:`Library`.

    path defaults to $ZEBPROPS_LIBRARY, then to the library installed or
    built beside this package (see :func:`zebprops.default_candidates`),
    then to the system loader's own search (see
    :func:`zebprops.system_names`). Raises OSError naming each place it
    looked, once."""
    cdll, path, by_rule = loader.open_library(path)
    return Library(cdll, path, found_by_rule=by_rule)
