"""The tool over a million states, `eval --states` (CSV and JSON Lines, and
a file that carries other columns along) and `sweep` (CSV, JSON and
table), against the C loop of
benchmarks/states_reference.c calling the four routines the tool prints
(average molecular weight, density, enthalpy, viscosity) of the same
library, over the same states, in the same run. The tool's time is the
whole run, its output to /dev/null; the C loop's is timed in C. Each way
runs R times in turn (interleaved): the fastest, per state, and its ratio
to the C loop.

    python3 benchmarks/tool_speed.py [LIBRARY] [--tool PATH] [--states N] [--repeats R]

LIBRARY defaults to the library of build/default and the tool to
build/default/bin/zebprops of this checkout."""

import ctypes
import os
import random
import subprocess
import tempfile
import time

from states_reference import SOURCE, argument_parser, build_reference

c_int32, c_double = ctypes.c_int32, ctypes.c_double
X = [0.1, 0.2, 0.3, 0.4]


def c_floor(reference, temperatures, compositions, per_state):
    """Seconds the four routines take over the states, in C."""
    n = len(temperatures)
    t = (c_double * n)(*temperatures)
    flat = [v for x in compositions for v in x] if per_state else X
    x = (c_double * len(flat))(*flat)
    out = (c_double * n)()
    total = 0.0
    for code in (1, 2, 3, 4):
        seconds = c_double()
        reference(ctypes.byref(c_int32(code)), ctypes.byref(c_int32(n)), t,
                  ctypes.byref(c_int32(1)), x, ctypes.byref(c_int32(4 if per_state else 0)),
                  ctypes.byref(c_int32(1)), ctypes.byref(c_int32(4)), out,
                  ctypes.byref(seconds))
        if seconds.value < 0:
            raise SystemExit("the C loop found no zebprops library loaded")
        total += seconds.value
    return total


def run_tool(command):
    start = time.perf_counter()
    with open(os.devnull, "w") as null:
        subprocess.run(command, stdout=null, check=True)
    return time.perf_counter() - start


def main():
    parser = argument_parser(__doc__, repeats=5)
    parser.add_argument("--tool", default=os.path.join(SOURCE, "build", "default", "bin",
                                                       "zebprops"))
    args = parser.parse_args()
    n = args.states
    ctypes.CDLL(os.path.abspath(args.library))  # the library the C loop calls
    rng = random.Random(1)
    temperatures = [rng.uniform(250.0, 450.0) for _ in range(n)]
    compositions = [[rng.random() for _ in range(4)] for _ in range(n)]
    # As measurements are written: six significant digits.
    measured_t = [float(f"{t:.6g}") for t in temperatures]
    measured_x = [[float(f"{v:.6g}") for v in x] for x in compositions]
    step = 200.0 / n
    sweep_temperatures = [250.0 + i * step for i in range(n)]
    sweep_range = f"250:{sweep_temperatures[-1]!r}:{step!r}"

    with tempfile.TemporaryDirectory() as folder:
        reference = ctypes.CDLL(build_reference(folder)).zebprops_reference_loop_r
        # (kind, temperatures, compositions, one composition for all, other
        # columns carried along: pandas' index and a quoted name).
        kinds = [("a composition per state, 17 digits", temperatures, compositions, False, False),
                 ("a composition per state, 6 digits", measured_t, measured_x, False, False),
                 ("6 digits, an index and a quoted name", measured_t, measured_x, False, True),
                 ("one composition", temperatures, [X] * n, True, False)]
        tool = [args.tool, "--library", os.path.abspath(args.library)]
        ways = {}
        for k, (kind, ts, xs, one, carried) in enumerate(kinds):
            path = os.path.join(folder, f"states{k}.csv")
            with open(path, "w") as f:
                f.write((",sample," if carried else "") + "temperature,x1,x2,x3,x4\n")
                for i, (t, x) in enumerate(zip(ts, xs)):
                    lead = f'{i},"probe {i % 7}, bay 2",' if carried else ""
                    f.write(lead + ",".join(repr(v) for v in [t, *x]) + "\n")
            ways[f"C loop, {kind}"] = (
                lambda ts=ts, xs=xs, one=one: c_floor(reference, ts, xs, not one))
            for form in ("csv", "json"):
                ways[f"eval --states, {kind}, {form}"] = (
                    lambda c=tool + ["eval", "--states", path, "--format", form]: run_tool(c))
        ways["C loop, sweep"] = lambda: c_floor(reference, sweep_temperatures, None, False)
        for form in ("csv", "json", "table"):
            ways[f"sweep, {form}"] = (
                lambda c=tool + ["sweep", "--temperature", sweep_range, "--composition",
                                 ",".join(map(repr, X)), "--format", form]: run_tool(c))
        best = {name: float("inf") for name in ways}
        for _ in range(args.repeats):
            for name, way in ways.items():
                best[name] = min(best[name], way())

    print(f"{n} states, fastest of {args.repeats}")
    floor = None
    for name, seconds in best.items():
        # Each C loop comes right before the ways it is the floor of.
        if name.startswith("C loop"):
            floor = seconds
            print(f"  {name:<58} {seconds / n * 1e9:8.1f} ns/state")
        else:
            print(f"  {name:<58} {seconds / n * 1e9:8.1f} ns/state  "
                  f"{seconds / floor:5.2f}x the C loop")


if __name__ == "__main__":
    main()
