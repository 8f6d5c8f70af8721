"""The array loop's C entry points, called by path through ctypes as a
host calls them: every element is the routine's own result for that state,
bit for bit, over strides of every kind; each refusal comes before any
call."""

import ctypes
import itertools
import math
import os
import unittest

from direct_calls import DirectCalls, bits
from library_under_test import LIBRARY

ARRAYS = os.environ["ZEBPROPS_ARRAYS_LIBRARY"]
c_double, c_int64, c_int32 = ctypes.c_double, ctypes.c_int64, ctypes.c_int32
nan, inf = math.nan, math.inf

# code, routine, whether it reads the temperature
ROUTINES = [(1, "QV72NL_ZEBAVMOLW", False), (2, "QV72NL_ZEBDMASS", False),
            (3, "QV72NL_ZEBENTH", True), (4, "QV72NL_ZEBVISC", True)]

TEMPERATURES = [298.15, 0.0, -0.0, nan, inf, -inf, 5e-324, 273.15, 1999.9, -40.0]
COMPOSITIONS = [[0.1, 0.2, 0.3, 0.4], [1.0], [3.0, 1.0], [-0.0, 1.0, 0.0, 2.0],
                [0.0, 0.0], [-1.0, 2.0, 0.5], [nan, 1.0], [inf, 1.0, 1.0, 1.0],
                [1e-300, 2.5, 7.0, 1e300], [5e-324, -5e-324, 1.0, 0.0]]


def doubles(values):
    return (c_double * max(1, len(values)))(*values)


class ArrayLoops(unittest.TestCase):
    direct = DirectCalls(LIBRARY)
    library = ctypes.CDLL(LIBRARY)
    loops = ctypes.CDLL(ARRAYS)

    def setUp(self):
        self.loops.zebprops_arrays_apply.restype = c_int64
        self.loops.zebprops_arrays_apply_code.restype = c_int64

    def want(self, name, reads_t, t, x):
        return bits(self.direct.single(name, t if reads_t else 0.0, x))

    def test_by_code_over_row_and_column_major_matrices(self):
        # Every temperature with every composition of each count, laid out
        # row by row (as .NET's double[,]) and column by column (Scilab).
        for ncomp in range(1, 5):
            states = [(t, x) for t in TEMPERATURES for x in COMPOSITIONS if len(x) == ncomp]
            n = len(states)
            rows = doubles([e for _, x in states for e in x])
            columns = doubles([x[j] for j in range(ncomp) for _, x in states])
            t = doubles([t for t, _ in states])
            for code, name, reads_t in ROUTINES:
                for layout, x, x_stride, entry_stride in (("rows", rows, ncomp, 1),
                                                          ("columns", columns, 1, n)):
                    with self.subTest(routine=name, ncomp=ncomp, layout=layout):
                        out = doubles([-1.5] * n)
                        status = self.loops.zebprops_arrays_apply_code(
                            c_int64(code), c_int64(n), t, c_int64(1), x, c_int64(x_stride),
                            c_int64(entry_stride), c_int64(ncomp), out, c_int64(1))
                        self.assertEqual(status, 0)
                        self.assertEqual([bits(v) for v in out[:n]],
                                         [self.want(name, reads_t, *s) for s in states])

    def test_by_reference_with_one_composition_and_a_scalar_temperature(self):
        # Zero strides: one composition for every temperature, and one
        # temperature for every state; results every other element.
        x = [0.1, 0.2, 0.3, 0.4]
        n = len(TEMPERATURES)
        for code, name, reads_t in ROUTINES:
            for t_stride in (0, 1):
                with self.subTest(routine=name, t_stride=t_stride):
                    out = doubles([-1.5] * (2 * n))
                    status = c_int32(99)
                    self.loops.zebprops_arrays_apply_code_r(
                        ctypes.byref(c_int32(code)), ctypes.byref(c_int32(n)),
                        doubles(TEMPERATURES), ctypes.byref(c_int32(t_stride)), doubles(x),
                        ctypes.byref(c_int32(0)), ctypes.byref(c_int32(1)),
                        ctypes.byref(c_int32(4)), out, ctypes.byref(c_int32(2)),
                        ctypes.byref(status))
                    self.assertEqual(status.value, 0)
                    temperatures = TEMPERATURES if t_stride else [TEMPERATURES[0]] * n
                    self.assertEqual([bits(v) for v in out[0::2]],
                                     [self.want(name, reads_t, t, x) for t in temperatures])
                    self.assertEqual(set(out[1::2]), {-1.5})

    def test_function_pointers_over_a_broadcast_with_negative_strides(self):
        # T of shape (3, 1) read backwards, x of shape (4, 2) laid out
        # column by column: results of shape (3, 4) written column by column.
        temperatures = [250.0, nan, -0.0]
        compositions = [[3.0, 1.0], [0.0, 0.0], [-0.0, 2.0], [inf, 1.0]]
        t = doubles(temperatures)
        x = doubles([c[j] for j in range(2) for c in compositions])
        shape = (c_int64 * 2)(3, 4)
        t_strides = (c_int64 * 2)(-1, 0)
        x_strides = (c_int64 * 2)(0, 1)
        out_strides = (c_int64 * 2)(1, 3)
        last_t = ctypes.cast(ctypes.byref(t, 2 * 8), ctypes.POINTER(c_double))
        for code, name, reads_t in ROUTINES:
            with self.subTest(routine=name):
                routine = ctypes.cast(getattr(self.library, name), ctypes.c_void_p)
                out = doubles([-1.5] * 12)
                status = self.loops.zebprops_arrays_apply(
                    routine, c_int64(1 if code == 1 else 3), c_int64(2), shape, last_t,
                    t_strides, x, x_strides, c_int64(4), c_int64(2), out, out_strides)
                self.assertEqual(status, 0)
                want = [self.want(name, reads_t, temperatures[2 - i], compositions[j])
                        for j in range(4) for i in range(3)]
                self.assertEqual([bits(v) for v in out], want)

    def test_no_dimension_is_one_state_and_an_empty_extent_none(self):
        routine = ctypes.cast(self.library.QV72NL_ZEBVISC, ctypes.c_void_p)
        x = doubles([1.0, 2.0])
        for ndim, shape, want in ((0, None, self.want("QV72NL_ZEBVISC", True, 300.0, [1.0, 2.0])),
                                  (2, (c_int64 * 2)(5, 0), bits(-1.5))):
            with self.subTest(ndim=ndim):
                out = doubles([-1.5])
                zeros = (c_int64 * 2)(0, 0)
                self.assertEqual(self.loops.zebprops_arrays_apply(
                    routine, c_int64(3), c_int64(ndim), shape, doubles([300.0]), zeros, x,
                    zeros, c_int64(1), c_int64(2), out, zeros), 0)
                self.assertEqual(bits(out[0]), want)

    def test_counts_outside_one_to_four_reach_the_routine_as_given(self):
        x = doubles([1.0, 2.0, 3.0, 4.0, 5.0])
        for ncomp, (code, name, reads_t) in itertools.product((0, -3, 5), ROUTINES):
            with self.subTest(ncomp=ncomp, routine=name):
                out = doubles([-1.5])
                self.assertEqual(self.loops.zebprops_arrays_apply_code(
                    c_int64(code), c_int64(1), doubles([300.0]), c_int64(0), x, c_int64(0),
                    c_int64(1), c_int64(ncomp), out, c_int64(0)), 0)
                self.assertEqual(bits(out[0]), bits(0.0 if ncomp <= 0 else nan))

    def test_refusals_touch_nothing(self):
        one = (c_int64 * 1)(1)
        visc = ctypes.cast(self.library.QV72NL_ZEBVISC, ctypes.c_void_p)
        cases = [("unknown code", "code", 5, -1), ("code zero", "code", 0, -1),
                 ("null routine", "pointer", (None, 3, 1, one), -1),
                 ("slot 5 of two", "pointer", (visc, 2, 1, one), -3),
                 ("negative extent", "pointer", (visc, 3, 1, (c_int64 * 1)(-1)), -2),
                 ("too many dimensions", "pointer", (visc, 3, 65, one), -2)]
        for label, entry, arguments, status in cases:
            with self.subTest(label):
                out = doubles([-1.5])
                if entry == "code":
                    got = self.loops.zebprops_arrays_apply_code(
                        c_int64(arguments), c_int64(1), doubles([300.0]), c_int64(0),
                        doubles([1.0]), c_int64(0), c_int64(1), c_int64(1), out, c_int64(0))
                else:
                    routine, slot5, ndim, shape = arguments
                    got = self.loops.zebprops_arrays_apply(
                        routine, c_int64(slot5), c_int64(ndim), shape, doubles([300.0]), one,
                        doubles([1.0]), one, c_int64(1), c_int64(1), out, one)
                self.assertEqual(got, status)
                self.assertEqual(bits(out[0]), bits(-1.5))


if __name__ == "__main__":
    unittest.main()
