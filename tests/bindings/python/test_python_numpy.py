"""numpy arrays of temperatures in, arrays of the library's own bits out; a
numpy scalar in, a float out."""

import math
import os
import unittest

import numpy

import zebprops

from direct_calls import DirectCalls, bits

from library_under_test import LIBRARY
X = [0.1, 0.2, 0.3, 0.4]


class NumpyInput(unittest.TestCase):
    lib = zebprops.load(LIBRARY)
    direct = DirectCalls(LIBRARY)

    def check(self, method, temperatures, x=X):
        got = getattr(self.lib, method)(temperatures, x)
        self.assertIsInstance(got, numpy.ndarray)
        self.assertEqual(got.dtype, numpy.float64)
        self.assertEqual(got.shape, temperatures.shape)
        want = [bits(getattr(self.direct, method)(float(t), [float(e) for e in x]))
                for t in temperatures.flat]
        self.assertEqual([bits(v) for v in got.flat], want)

    def test_arrays_of_any_shape_keep_their_shape(self):
        for method in ("enthalpy", "viscosity"):
            for temperatures in (numpy.linspace(250.0, 450.0, 41),
                                 numpy.array([[250.0, 300.0, numpy.nan], [0.0, 350.5, 1e-3]]),
                                 numpy.array(298.15),
                                 numpy.array([], dtype=numpy.float64)):
                with self.subTest(method=method, shape=temperatures.shape):
                    self.check(method, temperatures)

    def test_other_dtypes_are_widened_as_given(self):
        for temperatures in (numpy.array([250.1, 300.7], dtype=numpy.float32),
                             numpy.arange(250, 450, 50)):
            with self.subTest(dtype=temperatures.dtype):
                self.check("viscosity", temperatures)

    def test_a_numpy_composition(self):
        self.check("enthalpy", numpy.array([280.0, 300.0]), numpy.array([1.0, 2.0]))
        self.assertEqual(bits(self.lib.density(numpy.array([1.0, 2.0]))),
                         bits(self.direct.density([1.0, 2.0])))

    def test_a_numpy_scalar_gives_a_float(self):
        # Each given and the binary64 it stands for, written as a literal.
        for given, temperature in [(numpy.float64(298.15), 298.15),
                                   (numpy.float32(300.1), 300.1000061035156),
                                   (numpy.float32(298.15), 298.1499938964844),
                                   (numpy.float16(300.0), 300.0),
                                   (numpy.int64(300), 300.0),
                                   (numpy.int32(-40), -40.0),
                                   (numpy.uint8(0), 0.0),
                                   (numpy.float32("nan"), math.nan)]:
            for method in ("enthalpy", "viscosity"):
                with self.subTest(given=repr(given), method=method):
                    got = getattr(self.lib, method)(given, X)
                    self.assertIs(type(got), float)
                    self.assertEqual(bits(got),
                                     bits(getattr(self.direct, method)(temperature, X)))

    def test_a_numpy_bool_is_refused(self):
        for given in (numpy.bool_(True), numpy.bool_(False)):
            for method in ("enthalpy", "viscosity"):
                with self.subTest(given=given, method=method):
                    with self.assertRaisesRegex(
                            TypeError, "^zebprops: T must be a real number, not bool$"):
                        getattr(self.lib, method)(given, X)


if __name__ == "__main__":
    unittest.main()
