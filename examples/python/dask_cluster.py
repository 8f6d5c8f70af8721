"""A Python host on a Dask cluster: a million states, each with its own
temperature and composition, in chunks on two worker processes. The code is
the same on a cluster of many machines: give Client the scheduler's address
instead of a LocalCluster (each machine then needs the package and the
library, found by load()'s rule there).
Run: PYTHONPATH=<zebprops>/bindings/python /usr/bin/python3 dask_cluster.py
(Debian: python3-dask python3-distributed)."""

import dask.array as da
import numpy as np
from dask.distributed import Client, LocalCluster

import zebprops

if __name__ == "__main__":
    lib = zebprops.load()
    rng = np.random.default_rng(0)
    t = rng.uniform(250.0, 450.0, 1_000_000)
    x = rng.uniform(0.0, 1.0, (1_000_000, 4))  # one composition a row

    with LocalCluster(n_workers=2, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as client:
        T = da.from_array(t, chunks=250_000)
        X = da.from_array(x, chunks=(250_000, 4))
        # Chunk i of T with chunk i of X; each task calls the library once.
        viscosity = da.blockwise(lib.viscosity, "i", T, "i", X, "ij", concatenate=True,
                                 dtype=float)
        density = X.map_blocks(lib.density, drop_axis=1, dtype=float)
        mu, rho = client.compute([viscosity, density], sync=True)

    same = np.array_equal(mu.view(np.uint64), lib.viscosity(t, x).view(np.uint64)) and \
        np.array_equal(rho.view(np.uint64), lib.density(x).view(np.uint64))
    print(f"{mu.size} states on 2 workers, the bits of one process: {same}")
