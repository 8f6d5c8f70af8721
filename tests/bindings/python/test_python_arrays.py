"""Arrays of states through the package: temperatures and a composition per
state broadcast by numpy's rules, each element the bits of the direct call
on that element's temperature and composition; one foreign call per array;
every refusal before any call, naming the shapes; an array call without
the loop says so."""

import copy
import ctypes
import math
import os
import shutil
import subprocess
import tempfile
import threading
import unittest
from unittest import mock

import numpy

import zebprops

import golden_temperatures
from direct_calls import DirectCalls, bits
from library_under_test import LIBRARY

nan, inf = math.nan, math.inf
SPECIAL_T = numpy.array([298.15, nan, inf, -inf, -0.0, 0.0, 5e-324, -40.0, 273.1499938964844])
COMPOSITIONS = numpy.array([[0.1, 0.2, 0.3, 0.4], [1.0, 0.0, 0.0, 0.0], [-0.0, 1.0, 0.0, 2.0],
                            [0.0, 0.0, 0.0, 0.0], [-1.0, 2.0, 0.5, 0.25], [nan, 1.0, 1.0, 1.0],
                            [inf, 1.0, 1.0, 1.0], [1e-300, 2.5, 7.0, 1e300],
                            [5e-324, -5e-324, 1.0, 0.0]])
GRID = numpy.linspace(250.0, 450.0, 24).reshape(2, 3, 4)


def packed_records():
    """{T, x}: float64 fields of records packed beside a 4-byte id, T's
    records of 12 bytes and x's of 36, strides of no whole number of
    doubles."""
    fields = {}
    for name, values in (("T", SPECIAL_T), ("x", COMPOSITIONS)):
        records = numpy.zeros(len(values), dtype=[("id", "<i4"), (name, "<f8", values.shape[1:])])
        records[name], records["id"] = values, -1
        fields[name] = records[name]
    return fields


def temperature_cases():
    """(label, T, x): every shape the broadcast takes, views of every
    layout, dtypes that widen, and the special values."""
    x = COMPOSITIONS
    with numpy.errstate(over="ignore"):  # 1e300 is infinite in float32
        narrow = SPECIAL_T.astype(numpy.float32), x.astype(numpy.float32)
    return [
        ("() and (4,)", numpy.array(298.15), x[0]),
        ("() and (N, 4)", numpy.array(-0.0), x),
        ("float and (N, 3)", 310.5, x[:, :3]),
        ("list and (N, 2)", SPECIAL_T.tolist(), x[:, :2]),
        ("(N,) and (N, 4)", SPECIAL_T, x),
        ("(N, 1) and (M, 4)", SPECIAL_T[:, None], x[:5]),
        ("(N, 1) and (M, 1)", SPECIAL_T[:4, None], x[:, 1:2]),
        ("(3,) and (2, 3, 4)", SPECIAL_T[:3], numpy.stack([x[:3], x[3:6]])),
        ("(2, 3, 4) and (4,)", GRID, x[0]),
        ("(0,) and (0, 4)", numpy.array([]), numpy.empty((0, 4))),
        ("(N, 1) and (0, 4)", SPECIAL_T[:, None], numpy.empty((0, 4))),
        ("strided views", SPECIAL_T[::2], x[::2, ::2]),
        ("negative strides", SPECIAL_T[::-1], x[::-1, ::-1]),
        ("Fortran order", numpy.asfortranarray(GRID[0]), numpy.asfortranarray(x[:4])),
        ("int dtypes", numpy.arange(250, 475, 25), numpy.arange(36).reshape(9, 4) - 10),
        ("unsigned dtypes", numpy.arange(250, 475, 25, dtype=numpy.uint16),
         numpy.array([2 ** 64 - 1, 2 ** 53 + 1, 0, 7] * 9, dtype=numpy.uint64).reshape(9, 4)),
        ("fields of packed records, strides of 12 and 36 bytes", packed_records()["T"],
         packed_records()["x"]),
        ("float32", *narrow),
        ("nested lists", [[250.0], [300.0]], x[:3].tolist()),
        ("object dtype of reals", numpy.array([250, 300.5], dtype=object),
         numpy.array([[1, 2.5], [0.5, 3]], dtype=object)),
        ("values of enthalpies", numpy.linspace(-8.0, 60.0, 9)[:, None], x[:4]),
    ]


def composition_cases():
    x = COMPOSITIONS
    with numpy.errstate(over="ignore"):
        half = x.astype(numpy.float16)
    return [
        ("(N, 4)", x), ("(N, 1)", x[:, :1]), ("(2, 3, 4)", numpy.stack([x[:3], x[3:6]])),
        ("(0, 4)", numpy.empty((0, 4))), ("(3, 0, 2)", numpy.empty((3, 0, 2))),
        ("strided", x[::3, 1:]), ("negative strides", x[::-1, ::-1]),
        ("Fortran order", numpy.asfortranarray(x)), ("int", numpy.arange(12).reshape(4, 3)),
        ("nested lists", x[:2, :3].tolist()), ("float16", half),
        ("uint8", numpy.arange(12, dtype=numpy.uint8).reshape(4, 3)),
        # More than float32's 24 bits: widened straight to binary64.
        ("uint32", numpy.array([[2 ** 24 + 1, 1, 3], [2 ** 32 - 1, 123456789, 0]],
                               dtype=numpy.uint32)),
        ("uint64", numpy.array([[2 ** 64 - 1, 1], [2 ** 53 + 1, 3]], dtype=numpy.uint64)),
        ("a field of packed records, strides of 36 bytes", packed_records()["x"]),
    ]


class CountingLoop:
    """The package's loop with its calls counted."""

    def __init__(self, loop):
        self.loop, self.calls = loop, 0

    def run(self, *args):
        self.calls += 1
        return self.loop.run(*args)

    def temperatures_from_enthalpy(self, *args):
        self.calls += 1
        return self.loop.temperatures_from_enthalpy(*args)


class DirectCallsAndSearch(DirectCalls):
    """The direct calls, and the temperature at a given enthalpy straight
    from the loop's one-point entry on the library's QV72NL_ZEBENTH."""

    def __init__(self, path):
        super().__init__(path)
        search = ctypes.CDLL(os.environ["ZEBPROPS_ARRAYS_LIBRARY"])
        search = search.zebprops_arrays_temperature_from_enthalpy
        search.restype = ctypes.c_double
        search.argtypes = (ctypes.c_void_p, ctypes.c_double, ctypes.POINTER(ctypes.c_double),
                           ctypes.c_int64)
        self.search, self.enth = search, ctypes.cast(self.lib.QV72NL_ZEBENTH, ctypes.c_void_p)

    def temperature_from_enthalpy(self, h, composition):
        x = (ctypes.c_double * len(composition))(*composition)
        return self.search(self.enth, h, x, len(composition))


# The functions of a temperature (or, for the search, of an enthalpy) and
# a composition, and each one's first argument.
FIRST = {"enthalpy": "T", "viscosity": "T", "temperature_from_enthalpy": "h"}


class Arrays(unittest.TestCase):
    direct = DirectCallsAndSearch(LIBRARY)

    def setUp(self):
        self.lib = zebprops.load(LIBRARY)
        self.loop = self.lib._loop = CountingLoop(self.lib._loop)

    def expected(self, method, T, x):
        """The direct call on each state of the broadcast, in its shape."""
        x = numpy.asarray(x)
        if T is None:
            shape = x.shape[:-1]
            t = numpy.zeros(shape)
        else:
            t = numpy.asarray(T)
            shape = numpy.broadcast_shapes(t.shape, x.shape[:-1])
            t = numpy.broadcast_to(t, shape)
        x = numpy.broadcast_to(x, shape + x.shape[-1:])
        out = [getattr(self.direct, method)(*(([] if T is None else [float(t[i])]) +
                                              [[float(e) for e in x[i]]]))
               for i in numpy.ndindex(shape)]
        return shape, [bits(v) for v in out]

    def check(self, method, T, x, *args):
        got = getattr(self.lib, method)(*args)
        shape, want = self.expected(method, T, x)
        self.assertIsInstance(got, numpy.ndarray)
        self.assertEqual(got.dtype, numpy.float64)
        self.assertEqual(got.shape, shape)
        self.assertEqual([bits(v) for v in got.flat], want)

    def test_temperature_functions_broadcast_with_the_direct_calls_bits(self):
        for label, T, x in temperature_cases():
            for method in FIRST:
                with self.subTest(label, method=method):
                    calls = self.loop.calls
                    self.check(method, T, x, T, x)
                    self.assertEqual(self.loop.calls, calls + 1, "one foreign call an array")

    def test_composition_functions_give_one_value_a_state(self):
        for label, x in composition_cases():
            for method in ("average_molecular_weight", "density"):
                with self.subTest(label, method=method):
                    calls = self.loop.calls
                    self.check(method, None, x, x)
                    self.assertEqual(self.loop.calls, calls + 1)

    def test_one_composition_keeps_todays_types(self):
        x = [0.1, 0.2, 0.3, 0.4]
        for method in FIRST:
            with self.subTest(method):
                scalar = getattr(self.lib, method)(298.15, numpy.array(x))
                self.assertIs(type(scalar), float)
                self.assertEqual(bits(scalar), bits(getattr(self.direct, method)(298.15, x)))
                listed = getattr(self.lib, method)(SPECIAL_T.tolist(), x)
                self.assertIs(type(listed), list)
                self.assertEqual([bits(v) for v in listed],
                                 [bits(getattr(self.direct, method)(t, x)) for t in SPECIAL_T])
        for method in ("average_molecular_weight", "density"):
            self.assertIs(type(getattr(self.lib, method)(numpy.array(x))), float)
        # An iterator is looked at once only.
        self.assertEqual(bits(self.lib.viscosity(298.15, iter(x))),
                         bits(self.direct.viscosity(298.15, x)))
        self.assertEqual(bits(self.lib.density(e for e in x)), bits(self.direct.density(x)))

    def test_the_temperature_at_an_enthalpy_comes_back(self):
        # The search's own tests hold it to its contract; here, through the
        # package, each enthalpy of a temperature of the domain leads back
        # to a temperature of that enthalpy, no higher.
        temperatures = numpy.array([200.0, numpy.nextafter(200.0, 300.0), 273.1499938964844,
                                    273.15, 298.15, 1900.0, numpy.nextafter(2000.0, 0.0),
                                    2000.0])
        x = numpy.array([[0.1, 0.2, 0.3, 0.4], [0.0, 0.0, 0.0, 1.0],
                         [1e-300, 2.5e-300, 7e-300, 1e-300]])
        h = self.lib.enthalpy(temperatures[:, None], x)
        found = self.lib.temperature_from_enthalpy(h, x)
        self.assertEqual(self.lib.enthalpy(found, x).tobytes(), h.tobytes())
        self.assertTrue(numpy.all(found <= temperatures[:, None]), found)

    def test_the_golden_table_of_temperatures(self):
        # The answers every host on every platform gives: each state alone,
        # and each number of entries as one array.
        for n, table in golden_temperatures.by_count().items():
            h = numpy.array([state[0] for state in table])
            x = numpy.array([state[1] for state in table])
            want = [state[2] for state in table]
            found = self.lib.temperature_from_enthalpy(h, x)
            for k, (h_k, x_k, want_k) in enumerate(table):
                alone = self.lib.temperature_from_enthalpy(h_k, x_k)
                for got in (found[k], alone):
                    self.assertTrue(math.isnan(got) if want_k is None else bits(got) == bits(want_k),
                                    f"h {h_k!r}, x {x_k}: {got!r}, the table has {want_k!r}")
            self.assertEqual(len(found), len(want))

    def test_refusals_name_the_argument_and_shapes_before_any_call(self):
        # (label, error, T, x, what the message says after "zebprops: ",
        # {T} the name of the first argument); the cases with T None are
        # refused by all five functions, the others by the three that take
        # a temperature or an enthalpy.
        x = COMPOSITIONS
        cases = [
            ("no entry", ValueError, None, numpy.empty((9, 0)),
             "x of shape (9, 0) has 0 entries on its last axis"),
            ("five entries", ValueError, None, numpy.ones((2, 5)),
             "x of shape (2, 5) has 5 entries on its last axis"),
            ("scalar x", TypeError, None, numpy.array(0.5), "x must be a sequence"),
            ("ragged x", ValueError, None, [[1.0, 2.0], [1.0]], "x is no array of numbers"),
            ("complex x", TypeError, None, x.astype(complex),
             "x of shape (9, 4) has dtype complex128"),
            ("bool x", TypeError, None, numpy.ones((2, 2), dtype=bool),
             "x of shape (2, 2) has dtype bool"),
            ("strings", TypeError, None, numpy.array([["1", "2"]]), "x of shape (1, 2) has dtype"),
            ("object non-number", TypeError, None, numpy.array([[1.0, 2.0], [1.0, "a"]],
                                                               dtype=object),
             "x of shape (2, 2) holds str at x[1, 1]"),
            ("object bool", TypeError, None, numpy.array([[1.0, True]], dtype=object),
             "x of shape (1, 2) holds bool at x[0, 1]"),
            ("no broadcast", ValueError, SPECIAL_T[:3], x[:2],
             "{T} of shape (3,) and x of shape (2, 4) do not broadcast"),
            ("no broadcast", ValueError, numpy.ones((2, 3)), x[:2],
             "{T} of shape (2, 3) and x of shape (2, 4) do not broadcast"),
            ("complex T", TypeError, SPECIAL_T.astype(complex), x,
             "{T} of shape (9,) has dtype complex128"),
            ("bool T", TypeError, numpy.array([True, False]), x[:2],
             "{T} of shape (2,) has dtype bool"),
            ("object None", TypeError, numpy.array([1.0, None]), x[:2],
             "{T} of shape (2,) holds NoneType at {T}[1]"),
            ("an empty composition", ValueError, None, numpy.array([]), "x has 0 entries"),
            ("a list of T, five entries", ValueError, [300.0, 310.0], numpy.ones(5),
             "x has 5 entries"),
            ("a list of T, a text", TypeError, [300.0, "310"], x[0], "{T}[1] is str"),
        ]
        for label, error, T, bad_x, message in cases:
            calls = [(method, (300.0 if T is None else T, bad_x)) for method in FIRST]
            if T is None:
                calls += [(method, (bad_x,)) for method in ("average_molecular_weight",
                                                            "density")]
            for method, args in calls:
                with self.subTest(label, method=method):
                    given = copy.deepcopy(args)
                    with self.assertRaises(error) as raised:
                        getattr(self.lib, method)(*args)
                    said = "zebprops: " + message.format(T=FIRST.get(method))
                    self.assertTrue(str(raised.exception).startswith(said),
                                    str(raised.exception))
                    self.assertEqual(repr(args), repr(given), "the arguments are left as given")
        self.assertEqual(self.loop.calls, 0)

    def test_the_loops_own_refusals_write_nothing(self):
        # The package never hands the loop what it refuses; should it ever,
        # the loop's status reaches the caller as an error, and the output
        # is as it was.
        loop = self.loop.loop
        x, t = numpy.ones((3, 4)), numpy.full(3, 300.0)
        routine = self.lib._visc
        cases = [("no routine", None, 3, (3,), -1), ("slot 5 read as two", routine, 2, (3,), -3),
                 ("a negative extent", routine, 3, (-1,), -2),
                 ("too many dimensions", routine, 3, (1,) * 65, -2)]
        for label, given, slot5, shape, status in cases:
            with self.subTest(label):
                out = numpy.full(3, -7.5)
                strides = [1] * len(shape)
                with self.assertRaisesRegex(RuntimeError, rf"^zebprops: the array loop .* "
                                                          rf"refused the call \(status {status}\)"):
                    loop.run(given, slot5, shape, t.ctypes.data, strides, x.ctypes.data,
                             [4] * len(shape), 1, 4, out.ctypes.data, strides)
                self.assertEqual(out.tolist(), [-7.5] * 3)

    def test_without_the_loop_an_array_call_says_so(self):
        with mock.patch("zebprops.array_loop.loop_candidates", return_value=["/nonexistent/loop"]):
            lib = zebprops.load(LIBRARY)
        x = [1.0, 2.0]
        self.assertEqual(bits(lib.viscosity(300.0, x)), bits(self.direct.viscosity(300.0, x)))
        for call in (lambda: lib.viscosity([300.0, 310.0], x),
                     lambda: lib.enthalpy(numpy.array([300.0]), x),
                     lambda: lib.density(numpy.ones((2, 2)))):
            with self.assertRaisesRegex(OSError, r"array calls need the array loop "
                                                 r"libzebprops_arrays\.so\.1.*/nonexistent/loop"):
                call()


# A library of the five names that is not zebprops: each routine writes a
# value that shows what it read, so the result names the library called.
STAND_IN = r"""
#include <stdint.h>
#define ROUTINE(name) void name(const double *w, const int64_t *n, double *r, \
    const void *u4, const int64_t *p, const int64_t *at, const void *u7)
ROUTINE(QV72NL_ZEBAVMOLW) { r[*at - 1] = 1000.0 + w[*p - 1]; }
ROUTINE(QV72NL_ZEBDMASS) { r[*at - 1] = 2000.0 + w[p[2] - 1] + *n; }
ROUTINE(QV72NL_ZEBENTH) { r[*at - 1] = 3000.0 + w[p[0] - 1]; }
ROUTINE(QV72NL_ZEBMOLWTS) { r[*at - 1] = 4000.0; }
ROUTINE(QV72NL_ZEBVISC) { r[*at - 1] = -w[p[0] - 1] - w[p[2] - 1]; }
"""


def build_stand_in(test, source):
    """The C source built into a shared library in a folder of the test's
    own; its path."""
    folder = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, folder)
    c_file, path = os.path.join(folder, "stand_in.c"), os.path.join(folder, "stand_in.so")
    with open(c_file, "w") as f:
        f.write(source)
    subprocess.run([os.environ.get("CC", "cc"), "-shared", "-fPIC", "-w", c_file, "-o", path],
                   check=True)
    return path


class WhicheverLibraryIsLoaded(unittest.TestCase):
    """The loop calls the routines of the library the package loaded, not
    the library it is linked against."""

    def test_the_loop_calls_the_loaded_library(self):
        lib = zebprops.load(build_stand_in(self, STAND_IN))
        x = numpy.array([[0.5, 1.0], [2.0, 3.0]])
        self.assertEqual(lib.viscosity(numpy.array([300.0, 310.0]), x).tolist(),
                         [-300.5, -312.0])
        self.assertEqual(lib.enthalpy([300.0, 310.0], [1.0]), [3300.0, 3310.0])
        self.assertEqual(lib.density(x).tolist(), [2002.5, 2004.0])
        self.assertEqual(lib.average_molecular_weight(x).tolist(), [1000.5, 1002.0])


# Routines that return only once another Python thread has answered them:
# each writes a byte to one pipe and waits for one on the other, up to
# DEADLINE_MS. The viscosity then gives 1.0, and the enthalpy that of the
# real library's routine (so that the search for the temperature at an
# enthalpy finds the real one); without an answer, 0.0 and NaN, and at once
# for every later call, so that a fault costs one deadline. The answering
# thread needs Python's lock, so it can only answer while the array call
# has let go of it.
WAITING_STAND_IN = "\n".join(line for line in STAND_IN.splitlines()
                             if "QV72NL_ZEBVISC" not in line and
                             "QV72NL_ZEBENTH" not in line) + r"""
#include <math.h>
#include <poll.h>
#include <unistd.h>
#define DEADLINE_MS 20000
typedef void (*routine_fn)(const double *, const int64_t *, double *, const void *,
                           const int64_t *, const int64_t *, const void *);
static int asking = -1, answered = -1, gave_up = 0;
static routine_fn real_enthalpy;
void stand_in_pipes(int ask, int answer, routine_fn enthalpy)
{
    asking = ask;
    answered = answer;
    real_enthalpy = enthalpy;
}
static int answered_in_time(void)
{
    char byte = 'q';
    struct pollfd answer = {answered, POLLIN, 0};
    int ok = !gave_up && write(asking, &byte, 1) == 1 &&
             poll(&answer, 1, DEADLINE_MS) == 1 && read(answered, &byte, 1) == 1;
    gave_up = !ok;
    return ok;
}
ROUTINE(QV72NL_ZEBVISC) { r[*at - 1] = answered_in_time() ? 1.0 : 0.0; }
ROUTINE(QV72NL_ZEBENTH)
{
    if (answered_in_time())
        real_enthalpy(w, n, r, u4, p, at, u7);
    else
        r[*at - 1] = NAN;
}
"""


class ThePythonLockIsReleased(unittest.TestCase):
    """While the loop runs, other Python threads run: each of the routines
    it calls waits until a Python thread has answered it."""

    def test_array_calls_let_other_threads_run(self):
        path = build_stand_in(self, WAITING_STAND_IN)
        ask_r, ask_w = os.pipe()
        answer_r, answer_w = os.pipe()
        for fd in (ask_r, ask_w, answer_r, answer_w):
            self.addCleanup(os.close, fd)
        real = zebprops.load(LIBRARY)
        ctypes.CDLL(path).stand_in_pipes(ask_w, answer_r, ctypes.cast(real._enth,
                                                                      ctypes.c_void_p))
        lib = zebprops.load(path)
        answered = []

        def answer():
            while os.read(ask_r, 1):
                answered.append(threading.get_ident())
                os.write(answer_w, b"a")

        threading.Thread(target=answer, daemon=True).start()
        x = [0.1, 0.2, 0.3, 0.4]
        h = real.enthalpy([298.15, 350.5], x)
        calls = [("a list of T", lambda: lib.viscosity([300.0, 310.0], [1.0]), [1.0, 1.0]),
                 ("an array of T", lambda: lib.viscosity(numpy.full(3, 300.0), [1.0]).tolist(),
                  [1.0] * 3),
                 ("a composition per state",
                  lambda: lib.viscosity(300.0, numpy.ones((2, 4))).tolist(), [1.0, 1.0]),
                 ("the temperature at an enthalpy",
                  lambda: lib.temperature_from_enthalpy(numpy.array(h), x).tolist(),
                  real.temperature_from_enthalpy(h, x))]
        for label, call, want in calls:
            with self.subTest(label):
                self.assertEqual(call(), want, "a routine waited in vain for another Python "
                                 "thread: the array call held Python's lock")
        self.assertGreater(len(answered), 7, "every routine call was answered")


if __name__ == "__main__":
    unittest.main()
