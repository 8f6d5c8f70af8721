"""The package on a Dask cluster of two worker processes on the loopback
address: viscosity and density mapped over a chunked array of a million
states, each with its own composition, give the direct call's bits. The
workers load the library under test from the Library pickled to them."""

import os
import unittest

import dask
import dask.array
import numpy
from dask.distributed import Client, LocalCluster

import zebprops

from library_under_test import LIBRARY
from waiting import PATIENCE

STATES = 1_000_000
WORKERS = 2
CHUNK = 125_000


class DaskCluster(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Dask's own limits for a worker to start and connect are 30 s and
        # less: limits for a hung process, too short on a busy 2-core machine.
        cls.patience = dask.config.set({"distributed.comm.timeouts.connect": f"{PATIENCE}s",
                                        "distributed.comm.timeouts.tcp": f"{PATIENCE}s"})
        cls.cluster = LocalCluster(n_workers=WORKERS, threads_per_worker=2, processes=True,
                                   host="127.0.0.1", dashboard_address=None)
        try:
            cls.client = Client(cls.cluster, timeout=f"{PATIENCE}s")
            # Both workers, before anything asks them: a cluster returns
            # once its processes run, not once they have registered.
            cls.client.wait_for_workers(WORKERS, timeout=PATIENCE)
        except BaseException:
            cls.cluster.close()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.client.close()
        finally:
            cls.cluster.close()
            cls.patience.__exit__(None, None, None)

    def test_workers_are_processes_of_their_own(self):
        pids = set(self.client.run(os.getpid).values())
        self.assertEqual(len(pids), WORKERS)
        self.assertNotIn(os.getpid(), pids)

    def test_a_million_states_each_with_its_composition(self):
        lib = zebprops.load(LIBRARY)
        rng = numpy.random.default_rng(11)
        t = rng.uniform(250.0, 450.0, STATES)
        x = rng.uniform(0.0, 1.0, (STATES, 4))
        t[::1000] = numpy.nan
        x[7::1000, 2] = -0.0
        T = dask.array.from_array(t, chunks=CHUNK)
        X = dask.array.from_array(x, chunks=(CHUNK, 4))
        # Block i of T with block i of X (all four entries of its states).
        viscosity = dask.array.blockwise(lib.viscosity, "i", T, "i", X, "ij",
                                         concatenate=True, dtype=numpy.float64)
        density = X.map_blocks(lib.density, drop_axis=1, dtype=numpy.float64)
        got_viscosity, got_density = self.client.compute([viscosity, density], sync=True)
        self.assertEqual(got_viscosity.view(numpy.uint64).tolist(),
                         lib.viscosity(t, x).view(numpy.uint64).tolist())
        self.assertEqual(got_density.view(numpy.uint64).tolist(),
                         lib.density(x).view(numpy.uint64).tolist())


if __name__ == "__main__":
    unittest.main()
