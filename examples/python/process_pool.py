"""A Python host that spreads its states over worker processes: a Library
pickles by how it was loaded, so each worker loads the same library, and
its methods and your own module-level functions go to the pool as they are.
Run: PYTHONPATH=<zebprops>/bindings/python python3 process_pool.py"""

import concurrent.futures

import zebprops

X = [0.1, 0.2, 0.3, 0.4]


def viscosities(lib, temperatures):
    """Runs in a worker, on the Library it was sent."""
    return lib.viscosity(temperatures, X)


if __name__ == "__main__":  # workers started by spawn import this file
    lib = zebprops.load()
    shares = [[280.0, 290.0], [300.0, 310.0], [320.0]]
    with concurrent.futures.ProcessPoolExecutor(max_workers=3) as pool:
        results = pool.map(viscosities, [lib] * len(shares), shares)
        for share, values in zip(shares, results):
            for t, mu in zip(share, values):
                print(f"viscosity_at_{t:g}", repr(mu), "Pa.s")
        # A method goes to the pool as well.
        print("density", repr(next(pool.map(lib.density, [X]))), "kg/m3")
