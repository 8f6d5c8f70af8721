"""A Library in parallel programs: pickled by how it was loaded (by path,
or by load()'s rule again), sent to a multiprocessing pool under spawn and
to a ProcessPoolExecutor, its methods and module-level functions run there
with the bits of direct calls; eight threads calling the array path at once,
each with arrays of its own shape, dtype and layout, and then eight with
lists of their own, get the bits of one thread (python_threads_arrays)."""

import concurrent.futures
import multiprocessing
import os
import pickle
import shutil
import tempfile
import threading
import unittest
from unittest import mock

import numpy

import zebprops

from direct_calls import DirectCalls, bits
from library_under_test import LIBRARY

RNG = numpy.random.default_rng(7)
T = RNG.uniform(250.0, 450.0, 4000)
X = RNG.uniform(0.0, 1.0, (4000, 4))
CHUNKS = [(T[i:i + 1000], X[i:i + 1000]) for i in range(0, 4000, 1000)]


def properties(lib, t, x):
    """A module-level function of the kind users send to a pool."""
    return lib.viscosity(t, x), lib.density(x), os.getpid()


def loaded_path(lib):
    return lib.path


def same_bits(a, b):
    return numpy.asarray(a).view(numpy.uint64).tolist() == numpy.asarray(b).view(numpy.uint64).tolist()


class Pickling(unittest.TestCase):
    def test_by_path_the_copy_loads_the_same_file_whatever_the_rule_says(self):
        lib = zebprops.load(LIBRARY)
        data = pickle.dumps(lib)
        with mock.patch.dict(os.environ, {"ZEBPROPS_LIBRARY": "/nonexistent/elsewhere.so"}):
            copy = pickle.loads(data)
        self.assertEqual(copy.path, LIBRARY)
        x = [0.1, 0.2, 0.3, 0.4]
        self.assertEqual(bits(copy.viscosity(300.0, x)),
                         bits(DirectCalls(LIBRARY).viscosity(300.0, x)))

    def test_by_the_rule_the_copy_follows_the_rule_again(self):
        with mock.patch.dict(os.environ, {"ZEBPROPS_LIBRARY": LIBRARY}):
            data = pickle.dumps(zebprops.load())
            self.assertEqual(pickle.loads(data).path, LIBRARY)
        # Where the rule now leads elsewhere, the copy goes there.
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        other = shutil.copy(LIBRARY, folder)
        with mock.patch.dict(os.environ, {"ZEBPROPS_LIBRARY": other}):
            self.assertEqual(pickle.loads(data).path, other)


class ProcessPools(unittest.TestCase):
    lib = zebprops.load(LIBRARY)

    def want(self):
        return [(self.lib.viscosity(t, x), self.lib.density(x)) for t, x in CHUNKS]

    def check(self, results):
        pids = set()
        for (viscosity, density, pid), (want_viscosity, want_density) in zip(results,
                                                                             self.want()):
            self.assertTrue(same_bits(viscosity, want_viscosity))
            self.assertTrue(same_bits(density, want_density))
            pids.add(pid)
        self.assertNotIn(os.getpid(), pids)

    def test_spawn_pool_runs_module_functions_and_methods(self):
        with multiprocessing.get_context("spawn").Pool(2) as pool:
            self.check(pool.starmap(properties, [(self.lib, t, x) for t, x in CHUNKS]))
            viscosities = pool.starmap(self.lib.viscosity, CHUNKS)
            densities = pool.map(self.lib.density, [x for _, x in CHUNKS])
            # A Library made in a worker comes back by pickle too.
            back = pool.map(zebprops.load, [LIBRARY])[0]
        for got, (want_viscosity, _) in zip(viscosities, self.want()):
            self.assertTrue(same_bits(got, want_viscosity))
        for got, (_, want_density) in zip(densities, self.want()):
            self.assertTrue(same_bits(got, want_density))
        self.assertEqual(back.path, LIBRARY)

    def test_process_pool_executor_default_and_spawn(self):
        for context in (None, multiprocessing.get_context("spawn")):
            with self.subTest(context=context and context.get_start_method()):
                with concurrent.futures.ProcessPoolExecutor(2, mp_context=context) as pool:
                    self.check(list(pool.map(properties, [self.lib] * len(CHUNKS),
                                             *zip(*CHUNKS))))
                    self.assertEqual(list(pool.map(loaded_path, [self.lib])), [LIBRARY])
                    got = list(pool.map(self.lib.viscosity, *zip(*CHUNKS)))
                for got_chunk, (want_viscosity, _) in zip(got, self.want()):
                    self.assertTrue(same_bits(got_chunk, want_viscosity))


def thread_cases():
    """{way in: (method, arguments) for eight threads}, no two alike. numpy
    arrays: shapes that broadcast, dtypes that widen, views of every
    layout, a composition per point or one for all, the search for the
    temperature at an enthalpy among them. Lists of temperatures (or
    enthalpies) and one composition, the loop's other way in: lengths and
    compositions of their own."""
    rng = numpy.random.default_rng(3)
    x = rng.uniform(0.0, 1.0, (6000, 4))
    x[::7, 1] = -0.0
    t = rng.uniform(250.0, 450.0, 6000)
    t[::11] = numpy.nan
    records = numpy.zeros(3000, dtype=[("id", "<i4"), ("T", "<f8"), ("x", "<f8", (3,))])
    records["T"], records["x"] = t[:3000], x[:3000, :3]
    arrays = [
        ("enthalpy", (t, x)),
        ("viscosity", (t[:80, None], x[:70])),                              # (80, 70)
        ("viscosity", (t.astype(numpy.float32)[::-2], x[::-2, ::-1])),      # negative strides
        ("temperature_from_enthalpy", (numpy.asfortranarray((t / 20.0).reshape(60, 100)),
                                       x[:100, :2])),
        ("viscosity", (numpy.arange(250, 3250, dtype=numpy.uint16),
                       numpy.asfortranarray(x[:3000]))),
        ("enthalpy", (records["T"], records["x"])),                        # 36-byte strides
        ("density", (x.reshape(6, 1000, 4)[:, ::3],)),
        ("average_molecular_weight", ((x * 100).astype(numpy.int64)[:, :3],)),
    ]
    methods = ("enthalpy", "viscosity", "temperature_from_enthalpy")
    lists = [(methods[i % 3], ((t[:6000 - 700 * i] / (20.0 if i % 3 == 2 else 1.0)).tolist(),
                               x[i, :1 + i % 4].tolist()))
             for i in range(8)]
    return {"arrays": arrays, "lists": lists}


REPEATS = 40


class Threads(unittest.TestCase):
    def test_eight_threads_at_once_get_the_bits_of_one(self):
        lib = zebprops.load(LIBRARY)
        for way_in, cases in thread_cases().items():
            with self.subTest(way_in):
                self.check_at_once(lib, cases)

    def check_at_once(self, lib, cases):
        want = [getattr(lib, method)(*args) for method, args in cases]
        got = [[] for _ in cases]
        start = threading.Barrier(len(cases))

        def work(i):
            method, args = cases[i]
            call = getattr(lib, method)
            start.wait()
            for _ in range(REPEATS):
                got[i].append(call(*args))

        threads = [threading.Thread(target=work, args=(i,)) for i in range(len(cases))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(len(cases), 8)
        for (method, _), results, one in zip(cases, got, want):
            with self.subTest(method=method, shape=numpy.shape(one)):
                self.assertEqual(len(results), REPEATS)
                for result in results:
                    self.assertTrue(same_bits(result, one))


if __name__ == "__main__":
    unittest.main()
