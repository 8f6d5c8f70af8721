"""pandas, xarray and pint objects through the package: each result's
values the bits of the direct call on each state, in the container its
arguments came in (a Series named after the property with their index, a
DataArray with their dimensions and coordinates, a Quantity in the
library's unit); missing values give NaN; each refusal before any call,
naming the argument and the entry; and none of the three imported unless
one of its objects is given."""

import math
import os
import subprocess
import sys
import unittest

import numpy
import pandas
import pint
import xarray

import zebprops

from direct_calls import bits
from library_under_test import LIBRARY
from test_python_arrays import CountingLoop, DirectCallsAndSearch

nan = math.nan
COLUMNS = ["x1", "x2", "x3", "x4"]
UNITS = pint.UnitRegistry()
Q = UNITS.Quantity


def frame():
    """States as people keep them: a labelled index, a temperature column
    with a gap, compositions with NaN, pd.NA and None, an integer column
    and one of float32."""
    return pandas.DataFrame({
        "T": numpy.array([298.15, None, 0.0, 350.5, -0.0], dtype=object),
        "x1": [0.1, 1.0, nan, 0.25, -0.0],
        "x2": pandas.array([2, None, 0, 1, 3], dtype="Int64"),
        "x3": numpy.array([0.3, 0.5, None, 1e-300, 0.0], dtype=object),
        "x4": numpy.array([0.4, 0.0, 1.0, 2.5, 7.0], dtype=numpy.float32),
    }, index=pandas.Index(["a", "b", "c", "d", "e"], name="sample"))


# What frame() holds, state by state, as the library must receive it.
FRAME_T = [298.15, nan, 0.0, 350.5, -0.0]
FRAME_X = [[0.1, 2.0, 0.3, float(numpy.float32(0.4))], [1.0, nan, 0.5, 0.0],
           [nan, 0.0, nan, 1.0], [0.25, 1.0, 1e-300, 2.5], [-0.0, 3.0, 0.0, 7.0]]
ONE = [0.1, 0.2, 0.3, 0.4]
# Enthalpies (kJ/mol) for the search for the temperature at one.
H = [3.3, -0.0, nan, 12.5, 0.5]


def named(method):
    """The name a result of the method carries."""
    return "temperature" if method == "temperature_from_enthalpy" else method


class Containers(unittest.TestCase):
    direct = DirectCallsAndSearch(LIBRARY)

    def setUp(self):
        self.lib = zebprops.load(LIBRARY)
        self.loop = self.lib._loop = CountingLoop(self.lib._loop)

    def want(self, method, states):
        """The direct call's bits on each (T, x); T None for a function of
        the composition alone."""
        call = getattr(self.direct, method)
        return [bits(call(x) if t is None else call(t, x)) for t, x in states]

    def refused(self, error, message, call):
        calls = self.loop.calls
        with self.assertRaises(error) as raised:
            call()
        self.assertTrue(str(raised.exception).startswith("zebprops: " + message),
                        str(raised.exception))
        self.assertEqual(self.loop.calls, calls, "refused before any call")


class Pandas(Containers):
    def test_series_named_after_the_property_with_the_states_index(self):
        df = frame()
        index = df.index
        rows = list(zip(FRAME_T, FRAME_X))
        # (label, method, arguments, the states, the result's index)
        cases = [
            ("Series T, DataFrame x", "viscosity", (df["T"], df[COLUMNS]), rows, index),
            ("Series T, DataFrame x", "enthalpy", (df["T"], df[COLUMNS]), rows, index),
            ("number T, DataFrame x", "viscosity", (310.0, df[COLUMNS]),
             [(310.0, x) for x in FRAME_X], index),
            ("numpy T, DataFrame x", "enthalpy", (numpy.array(FRAME_T), df[COLUMNS]), rows,
             index),
            ("Series T, one composition", "viscosity", (df["T"], ONE),
             [(t, ONE) for t in FRAME_T], index),
            ("Series T, a Series composition", "enthalpy",
             (df["T"], pandas.Series(ONE, index=COLUMNS)), [(t, ONE) for t in FRAME_T], index),
            ("Series T, numpy x", "viscosity", (df["T"], numpy.array(FRAME_X)), rows, index),
            ("two columns", "enthalpy", (df["T"], df[["x1", "x2"]]),
             [(t, x[:2]) for t, x in rows], index),
            ("DataFrame x", "density", (df[COLUMNS],), [(None, x) for x in FRAME_X], index),
            ("DataFrame x", "average_molecular_weight", (df[COLUMNS],),
             [(None, x) for x in FRAME_X], index),
            ("no rows", "viscosity", (df["T"][:0], df[COLUMNS][:0]), [], index[:0]),
            ("Series h, DataFrame x", "temperature_from_enthalpy",
             (pandas.Series(H, index=index), df[COLUMNS]), list(zip(H, FRAME_X)), index),
            ("a time index", "viscosity",
             (pandas.Series([300.0, 310.0], index=pandas.date_range("2024-01-01", periods=2)),
              ONE), [(300.0, ONE), (310.0, ONE)], pandas.date_range("2024-01-01", periods=2)),
        ]
        for label, method, arguments, states, want_index in cases:
            with self.subTest(label, method=method):
                got = getattr(self.lib, method)(*arguments)
                self.assertIsInstance(got, pandas.Series)
                self.assertEqual(got.name, named(method))
                self.assertTrue(got.index.equals(want_index), got.index)
                self.assertEqual(got.dtype, numpy.float64)
                self.assertEqual([bits(v) for v in got.to_numpy()], self.want(method, states))

    def test_one_composition_as_a_series_gives_a_float(self):
        x = pandas.Series(ONE, index=COLUMNS)
        self.assertEqual(bits(self.lib.density(x)), bits(self.direct.density(ONE)))
        self.assertEqual(bits(self.lib.viscosity(300.0, x)),
                         bits(self.direct.viscosity(300.0, ONE)))

    def test_refusals_name_the_argument_and_the_entry(self):
        df = frame()
        text = df.copy()
        text.loc["d", "x3"] = "0.5"
        typed = df["T"].copy()
        typed["c"] = "hot"
        cases = [
            (ValueError, "the index of T and the index of x differ (at position 0: 'a' and 'e')",
             lambda: self.lib.viscosity(df["T"], df[COLUMNS][::-1])),
            (ValueError, "the index of T and the index of x differ (5 labels and 4)",
             lambda: self.lib.viscosity(df["T"], df[COLUMNS][1:])),
            (TypeError, "x.iloc[3, 2] (row 'd', column 'x3') is str '0.5', not a number",
             lambda: self.lib.density(text[COLUMNS])),
            (TypeError, "x.iloc[3, 2] (row 'd', column 'x3') is str '0.5'",
             lambda: self.lib.viscosity(df["T"], text[COLUMNS])),
            (TypeError, "T.iloc[2] (label 'c') is str 'hot', not a number",
             lambda: self.lib.enthalpy(typed, df[COLUMNS])),
            (TypeError, "x.iloc[0, 0] (row 0, column 'on') is bool_ True",
             lambda: self.lib.density(pandas.DataFrame({"on": [True, False]}))),
            (TypeError, "T is a DataFrame; give a Series",
             lambda: self.lib.viscosity(df[["T"]], ONE)),
            (ValueError, "x of shape (5, 5) has 5 entries on its last axis",
             lambda: self.lib.density(df[COLUMNS + ["x1"]].astype(float))),
            (ValueError, "the states have shape (2, 5), and the index of T labels 5",
             lambda: self.lib.viscosity(df["T"], numpy.ones((2, 1, 4)))),
        ]
        for error, message, call in cases:
            with self.subTest(message):
                self.refused(error, message, call)


def dims_array(values, dims, **coords):
    return xarray.DataArray(numpy.asarray(values, dtype=float), dims=dims, coords=coords)


class Xarray(Containers):
    def states_of(self, got, T, x):
        """(T, x) of each element of got, read through xarray's own
        broadcast of the arguments to got's dimensions."""
        x = x if isinstance(x, xarray.DataArray) else dims_array(x, "component")
        component = x.dims[-1]
        if T is None:
            xs = x.transpose(*got.dims, component).values.reshape(-1, x.shape[-1])
            return [(None, list(row)) for row in xs]
        t, xb = xarray.broadcast(T, x)
        ts = t.isel({component: 0}).transpose(*got.dims).values.reshape(-1)
        xs = xb.transpose(*got.dims, component).values.reshape(-1, x.shape[-1])
        return [(float(a), list(row)) for a, row in zip(ts, xs)]

    def test_dataarrays_keep_their_dimensions_and_coordinates(self):
        T = dims_array([[250.0, 298.15, nan], [0.0, 350.5, -40.0]], ("run", "time"),
                       run=["r1", "r2"], time=[0, 10, 20])
        X = dims_array([[0.1, 0.2, 0.3, 0.4], [1.0, 0.0, nan, 2.0]], ("mix", "component"),
                       mix=["m1", "m2"])
        same = dims_array([[1.0, 2.0], [0.5, -0.0], [3.0, 1e-300]], ("time", "component"),
                          time=[0, 10, 20])
        cases = [
            ("T with one composition", "viscosity", T, ONE, ("run", "time")),
            ("T with one composition", "enthalpy", T, [1.0, 2.0], ("run", "time")),
            ("by name, the composition last", "viscosity", T, X, ("run", "time", "mix")),
            ("a shared dimension", "enthalpy", T, same, ("run", "time")),
            ("number T", "viscosity", 310.0, X, ("mix",)),
            ("compositions", "density", None, X, ("mix",)),
            ("compositions", "average_molecular_weight", None, same, ("time",)),
            ("enthalpies", "temperature_from_enthalpy",
             dims_array([[3.3, 0.0], [12.5, nan]], ("run", "mix"), mix=["m1", "m2"]), X,
             ("run", "mix")),
        ]
        for label, method, T_, x, dims in cases:
            with self.subTest(label, method=method):
                args = (x,) if T_ is None else (T_, x)
                got = getattr(self.lib, method)(*args)
                self.assertIsInstance(got, xarray.DataArray)
                self.assertEqual(got.name, named(method))
                self.assertEqual(got.dims, dims)
                for dim in dims:
                    for given in (T_, x):
                        if isinstance(given, xarray.DataArray) and dim in given.coords:
                            self.assertTrue(got.coords[dim].equals(given.coords[dim]), dim)
                if T_ is not None and not isinstance(T_, xarray.DataArray):
                    T_ = xarray.DataArray(T_)
                self.assertEqual([bits(v) for v in got.values.reshape(-1)],
                                 self.want(method, self.states_of(got, T_, x)))

    def test_dask_chunks_by_apply_ufunc_as_the_docs_show(self):
        rng = numpy.random.default_rng(5)
        T = dims_array(rng.uniform(250.0, 450.0, 1000), "state").chunk({"state": 250})
        X = dims_array(rng.uniform(0.0, 1.0, (1000, 4)),
                       ("state", "component")).chunk({"state": 250})
        lazy = xarray.apply_ufunc(self.lib.viscosity, T, X, input_core_dims=[[], ["component"]],
                                  dask="parallelized", output_dtypes=[float])
        self.assertEqual(self.loop.calls, 0, "nothing computed yet")
        got = lazy.compute()
        self.assertEqual(self.loop.calls, 4, "one call a chunk")
        self.assertEqual([bits(v) for v in got.values],
                         self.want("viscosity", self.states_of(got, T.compute(), X.compute())))
        # The package's own functions take the chunked arrays too.
        direct = self.lib.viscosity(T, X).compute()
        self.assertEqual(direct.name, "viscosity")
        self.assertEqual(direct.values.view(numpy.uint64).tolist(),
                         got.values.view(numpy.uint64).tolist())

    def test_refusals(self):
        T = dims_array([300.0, 310.0], "time", time=[0, 1])
        cases = [
            (ValueError, "the coordinates of T and x differ, and nothing is aligned silently",
             lambda: self.lib.viscosity(T, dims_array(numpy.ones((2, 4)), ("time", "component"),
                                                      time=[0, 2]))),
            (TypeError, "x is a pandas DataFrame beside an xarray DataArray",
             lambda: self.lib.viscosity(T, pandas.DataFrame(numpy.ones((2, 4))))),
            (ValueError, "x of shape (2, 5) has 5 entries",
             lambda: self.lib.density(dims_array(numpy.ones((2, 5)), ("time", "component")))),
        ]
        for error, message, call in cases:
            with self.subTest(message):
                self.refused(error, message, call)


class Pint(Containers):
    def test_quantities_in_give_quantities_in_the_librarys_units(self):
        kelvin = [250.0, 298.15, 0.0, 1999.9]
        cases = [
            ("kelvin", "viscosity", Q(298.15, "K"), ONE, "pascal * second"),
            ("kelvin array", "enthalpy", Q(numpy.array(kelvin), "kelvin"), ONE,
             "kilojoule / mole"),
            ("degC, an offset unit", "viscosity", Q(25.0, "degC"), ONE, "pascal * second"),
            ("degC array", "enthalpy", Q(numpy.array([-273.15, 0.0, 25.0]), "degC"), [1.0, 2.0],
             "kilojoule / mole"),
            ("degF", "viscosity", Q(77.0, "degF"), ONE, "pascal * second"),
            ("millikelvin", "enthalpy", Q(298150.0, "mK"), ONE, "kilojoule / mole"),
            ("a dimensionless composition", "viscosity", 300.0, Q(ONE, ""),
             "pascal * second"),
            ("mol/mol", "enthalpy", Q(310.0, "K"), Q(numpy.array([1.0, 3.0]), "mol/mol"),
             "kilojoule / mole"),
            ("compositions per state", "viscosity", Q(numpy.array([300.0, 310.0]), "K"),
             numpy.array([ONE, [1.0, 0.0, 0.0, 0.0]]), "pascal * second"),
            ("density", "density", None, Q(ONE, "dimensionless"), "kilogram / meter ** 3"),
            ("average molecular weight", "average_molecular_weight", None,
             Q(numpy.array([ONE, [2.0, 1.0, 0.0, 0.0]]), ""), "kilogram / kilomole"),
            ("an enthalpy in kJ/mol", "temperature_from_enthalpy", Q(3.3, "kJ/mol"), ONE,
             "kelvin"),
            ("enthalpies in J/mol", "temperature_from_enthalpy",
             Q(numpy.array([3300.0, -500.0, 12500.0]), "J/mol"), ONE, "kelvin"),
        ]
        for label, method, T, x, unit in cases:
            with self.subTest(label, method=method):
                got = getattr(self.lib, method)(*((x,) if T is None else (T, x)))
                self.assertIsInstance(got, UNITS.Quantity)
                self.assertEqual(str(got.units), unit)
                unit_in = "kJ/mol" if method == "temperature_from_enthalpy" else "K"
                first_values = None if T is None else numpy.broadcast_to(
                    T.m_as(unit_in) if isinstance(T, UNITS.Quantity) else T,
                    numpy.shape(got.magnitude))
                xs = numpy.broadcast_to(x.m_as("") if isinstance(x, UNITS.Quantity) else x,
                                        numpy.shape(got.magnitude) + (numpy.shape(x)[-1],))
                states = [(None if first_values is None else float(first_values[i]),
                           [float(e) for e in xs[i]])
                          for i in numpy.ndindex(numpy.shape(got.magnitude))]
                self.assertEqual([bits(v) for v in numpy.ravel(got.magnitude)],
                                 self.want(method, states))

    def test_plain_numbers_give_plain_numbers(self):
        got = self.lib.viscosity(298.15, ONE)
        self.assertIs(type(got), float)
        self.assertEqual(bits(got), bits(self.lib.viscosity(Q(25.0, "degC"), ONE).magnitude))

    def test_a_wrong_dimension_is_named(self):
        cases = [
            (TypeError, "T is in meter, of dimension [length]; give a temperature",
             lambda: self.lib.viscosity(Q(3.0, "m"), ONE)),
            (TypeError, "T is in dimensionless, of dimension dimensionless; give a temperature",
             lambda: self.lib.enthalpy(Q(300.0, ""), ONE)),
            (TypeError, "x is in kelvin, of dimension [temperature]; give a dimensionless "
                        "composition", lambda: self.lib.density(Q(ONE, "K"))),
            (TypeError, "x is in mole, of dimension [substance]",
             lambda: self.lib.viscosity(Q(300.0, "K"), Q(ONE, "mol"))),
            (TypeError, "h is in kilojoule, of dimension [length] ** 2 * [mass] / [time] ** 2; "
                        "give an enthalpy, energy per amount of substance",
             lambda: self.lib.temperature_from_enthalpy(Q(3.3, "kJ"), ONE)),
            (TypeError, "h is in kelvin, of dimension [temperature]",
             lambda: self.lib.temperature_from_enthalpy(Q(300.0, "K"), ONE)),
        ]
        for error, message, call in cases:
            with self.subTest(message):
                self.refused(error, message, call)


class ImportedOnlyWhenGiven(unittest.TestCase):
    def test_plain_and_numpy_calls_import_none_of_them(self):
        script = ("import sys, numpy, zebprops\n"
                  f"lib = zebprops.load({LIBRARY!r})\n"
                  "x = [0.1, 0.2, 0.3, 0.4]\n"
                  "lib.viscosity(300.0, x), lib.viscosity([300.0], x), lib.density(x)\n"
                  "lib.enthalpy(numpy.array([300.0]), numpy.ones((1, 4)))\n"
                  "lib.average_molecular_weight(numpy.ones((2, 4)))\n"
                  "print(sorted(m for m in ('pandas', 'xarray', 'pint', 'dask')"
                  " if m in sys.modules))\n")
        done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                              env=os.environ.copy(), timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.strip(), "[]")


if __name__ == "__main__":
    unittest.main()
