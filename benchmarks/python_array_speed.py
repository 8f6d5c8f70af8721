"""The Python package's array path against a bare ctypes loop over the same
library, side by side in one run: viscosity at N temperatures, each way
timed R times in turn, the fastest repetition reported per point.

    python3 benchmarks/python_array_speed.py [LIBRARY] [--points N] [--repeats R]

LIBRARY defaults to build/default/lib/libzebprops.so.1 of this checkout.
The bare loop is what a careful ctypes host writes by hand: its own handle
on the library, every argument object built once, and per point only the
temperature stored, the call, and the result read back."""

import argparse
import ctypes
import os
import sys
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "bindings", "python"))

import zebprops  # noqa: E402  (from this checkout, after the path is set)

X = [0.1, 0.2, 0.3, 0.4]


def bare_ctypes_loop(path):
    lib = ctypes.CDLL(path)
    visc = lib.QV72NL_ZEBVISC
    visc.restype = None
    work = (ctypes.c_double * 6)(0.0, 0.0, *X)
    results = (ctypes.c_double * 1)()
    ncomp, first = ctypes.c_int64(len(X)), ctypes.c_int64(1)
    positions = (ctypes.c_int64 * 3)(1, 2, 3)
    args = (work, ctypes.byref(ncomp), results, None, positions, ctypes.byref(first), None)

    def run(temperatures):
        out = []
        for t in temperatures:
            work[0] = t
            visc(*args)
            out.append(results[0])
        return out
    return run


def fastest(run, temperatures, repeats):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        run(temperatures)
        best = min(best, time.perf_counter() - start)
    return best


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("library", nargs="?",
                        default=os.path.join(SOURCE, "build", "default", "lib", "libzebprops.so.1"))
    parser.add_argument("--points", type=int, default=100_000)
    parser.add_argument("--repeats", type=int, default=7)
    args = parser.parse_args(argv)

    lib = zebprops.load(args.library)
    temperatures = [250.0 + 200.0 * i / args.points for i in range(args.points)]
    ways = {"bare ctypes loop": bare_ctypes_loop(args.library),
            "Library.viscosity(list)": lambda ts: lib.viscosity(ts, X)}
    try:
        import numpy
    except ImportError:
        numpy = None
    if numpy is not None:
        array = numpy.array(temperatures)
        ways["Library.viscosity(numpy array)"] = lambda ts: lib.viscosity(array, X)

    # The same values every way, before any timing.
    reference = ways["bare ctypes loop"](temperatures)
    for name, run in ways.items():
        got = [float(v) for v in run(temperatures)]
        if [v.hex() for v in got] != [v.hex() for v in reference]:
            sys.exit(f"{name} gives other values than the bare loop")

    # Interleaved, so that a slower or faster spell of the machine falls on
    # every way alike.
    best = {name: float("inf") for name in ways}
    for _ in range(args.repeats):
        for name, run in ways.items():
            best[name] = min(best[name], fastest(run, temperatures, 1))
    bare = best["bare ctypes loop"]
    print(f"viscosity at {args.points} temperatures, fastest of {args.repeats}, "
          f"Python {sys.version.split()[0]}")
    for name, seconds in best.items():
        print(f"  {name:32s} {seconds / args.points * 1e6:6.3f} us/point  "
              f"{seconds / bare:5.2f}x the bare loop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
