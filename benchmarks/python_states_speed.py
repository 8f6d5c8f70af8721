"""The Python package's array path over a million states against a C loop
that calls the same routine of the same loaded library, in one run:
viscosity with one composition for every state and with a composition per
state, and the package on 4 threads against 1. Each way is timed R times
in turn (interleaved) and its fastest repetition reported per state, with
its ratio to the C loop.

    python3 benchmarks/python_states_speed.py [LIBRARY] [--states N] [--repeats R]

LIBRARY defaults to the library of this checkout's build/default.
The C loop (benchmarks/python_states_reference.c) is compiled here with
$CC (default cc) -O2 and called once through ctypes for all states, so what
it costs is the routine's, per state; it gets the routine's address from
the package's own handle on the library."""

import ctypes
import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "bindings", "python"))

import numpy  # noqa: E402
from states_reference import argument_parser  # noqa: E402

import zebprops  # noqa: E402  (from this checkout, after the path is set)

X = [0.1, 0.2, 0.3, 0.4]
THREADS = 4
BLOCK = 10_000


def reference_loop(folder):
    library = os.path.join(folder, "python_states_reference.so")
    subprocess.run([os.environ.get("CC", "cc"), "-O2", "-fPIC", "-shared",
                    "-I", os.path.join(SOURCE, "include"),
                    os.path.join(HERE, "python_states_reference.c"), "-o", library], check=True)
    loop = ctypes.CDLL(library).reference_loop
    loop.restype = None
    loop.argtypes = [ctypes.c_void_p, ctypes.c_int64, ctypes.c_void_p, ctypes.c_void_p,
                     ctypes.c_int64, ctypes.c_int64, ctypes.c_void_p]
    return loop


def on_threads(work, shares, out):
    """work(share) for each share on a thread of its own, all at once;
    `out`, which they fill, once all are done."""
    threads = [threading.Thread(target=work, args=(share,)) for share in shares]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return out


def main(argv=None):
    parser = argument_parser(__doc__, repeats=9)
    parser.add_argument("--block", type=int, default=BLOCK,
                        help="states a call on the threads (default %(default)s)")
    args = parser.parse_args(argv)
    n = args.states

    lib = zebprops.load(args.library)
    routine = ctypes.cast(lib._visc, ctypes.c_void_p)
    rng = numpy.random.default_rng(1)
    t = rng.uniform(250.0, 450.0, n)
    per_state = rng.uniform(0.0, 1.0, (n, 4))
    one = numpy.array(X)
    with tempfile.TemporaryDirectory() as folder:
        c_loop = reference_loop(folder)

        def c_run(x, x_stride):
            out = numpy.empty(n)
            c_loop(routine, n, t.ctypes.data, x.ctypes.data, x_stride, 4, out.ctypes.data)
            return out

        def threaded(count):
            # Each thread walks its share in blocks of BLOCK states, one call
            # a block, as a program that splits its work does; blocks that
            # small reuse the memory of the last result instead of faulting
            # in fresh pages, which the threads of one process take in turn.
            shares = numpy.array_split(numpy.arange(0, n, args.block), count)
            out = numpy.empty(n)

            def work(starts):
                for a in starts:
                    b = a + args.block
                    out[a:b] = lib.viscosity(t[a:b], per_state[a:b])
            return on_threads(work, shares, out)

        def c_threaded(count):
            # The machine's own ceiling: the C loop on as many threads.
            shares = numpy.array_split(numpy.arange(n), count)
            out = numpy.empty(n)

            def work(share):
                a = share[0]
                c_loop(routine, len(share), t[a:].ctypes.data, per_state[a:].ctypes.data, 4, 4,
                       out[a:].ctypes.data)
            return on_threads(work, shares, out)

        ways = {
            "C loop, one composition": lambda: c_run(one, 0),
            "Library.viscosity(T, x)": lambda: lib.viscosity(t, one),
            "C loop, a composition per state": lambda: c_run(per_state, 4),
            "Library.viscosity(T, X)": lambda: lib.viscosity(t, per_state),
            "Library.viscosity(T, X), 1 thread": lambda: threaded(1),
            f"Library.viscosity(T, X), {THREADS} threads": lambda: threaded(THREADS),
            "C loop, 1 thread": lambda: c_threaded(1),
            f"C loop, {THREADS} threads": lambda: c_threaded(THREADS),
        }
        # The same bits every way, before any timing.
        for one_way, other in (("C loop, one composition", "Library.viscosity(T, x)"),
                               ("C loop, a composition per state", "Library.viscosity(T, X)"),
                               ("C loop, a composition per state",
                                f"Library.viscosity(T, X), {THREADS} threads")):
            if not numpy.array_equal(ways[one_way]().view(numpy.uint64),
                                     ways[other]().view(numpy.uint64)):
                sys.exit(f"{other} gives other bits than the {one_way}")

        best = {name: float("inf") for name in ways}
        for _ in range(args.repeats):
            for name, run in ways.items():
                start = time.perf_counter()
                run()
                best[name] = min(best[name], time.perf_counter() - start)

    def per_state_ns(name):
        return best[name] / n * 1e9

    print(f"viscosity at {n} states, fastest of {args.repeats}, Python {sys.version.split()[0]}, "
          f"numpy {numpy.__version__}")
    rows = [("Library.viscosity(T, x)", "C loop, one composition"),
            ("Library.viscosity(T, X)", "C loop, a composition per state")]
    for name, reference in rows:
        print(f"  {reference:40s} {per_state_ns(reference):7.2f} ns/state")
        print(f"  {name:40s} {per_state_ns(name):7.2f} ns/state  "
              f"{best[name] / best[reference]:5.2f}x the C loop")
    one_thread = best["Library.viscosity(T, X), 1 thread"]
    many = best[f"Library.viscosity(T, X), {THREADS} threads"]
    print(f"  {'1 thread':40s} {per_state_ns('Library.viscosity(T, X), 1 thread'):7.2f} ns/state")
    print(f"  {f'{THREADS} threads':40s} "
          f"{per_state_ns(f'Library.viscosity(T, X), {THREADS} threads'):7.2f} ns/state  "
          f"{one_thread / many:5.2f}x as fast as 1 thread")
    c_ratio = best["C loop, 1 thread"] / best[f"C loop, {THREADS} threads"]
    print(f"  {f'the C loop on {THREADS} threads':40s} "
          f"{per_state_ns(f'C loop, {THREADS} threads'):7.2f} ns/state  "
          f"{c_ratio:5.2f}x as fast as on 1 (the machine's own ceiling)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
