"""ZEBVISC over a column of N states in a headless LibreOffice Calc, entered
as one array formula, against N cells of Calc's own SUMPRODUCT and against
a C loop calling QV72NL_ZEBVISC through the loaded library, in one run.

    /usr/bin/python3 benchmarks/calc_array_speed.py [OXT] [--points N] [--repeats R]

OXT defaults to build/default/dist/zebprops-*.oxt of this checkout (the
`oxt` target); the C loop is build/default/bin/zebprops_benchmarks, the
routine through its resolved pointer. Each sheet is recalculated R times
(calculateAll, which recomputes every formula on it) and the fastest is
reported per cell. The array formulas:
- ZEBVISC(A1:AN; B1:EN), a composition per row (N rows of 4 columns);
- ZEBVISC(A1:AN; $K$1:$N$1), one composition for all;
and, one cell a row, =ZEBVISC(Ai; Bi:Ei) and =SUMPRODUCT(Bi:Ei; $K$1:$N$1).
The office is this project's test office (tests/bindings/libreoffice/calc_office.py):
a throwaway profile under build/calc-array-speed/, ended on leaving."""

import argparse
import glob
import json
import os
import subprocess
import sys
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "tests", "bindings", "libreoffice"))

from calc_office import CalcOffice  # noqa: E402  (needs /usr/bin/python3's uno)


def c_loop_ns(benchmarks):
    """Nanoseconds per call of QV72NL_ZEBVISC through its pointer (fastest
    of 10 repetitions)."""
    done = subprocess.run(
        [benchmarks, "--benchmark_filter=ZEBVISC", "--benchmark_repetitions=10",
         "--benchmark_min_time=0.05", "--benchmark_format=json"],
        capture_output=True, text=True, check=True)
    runs = [b for b in json.loads(done.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    return min(b["real_time"] for b in runs)


def fill(sheet, points):
    """Temperatures in A, a composition per row in B:E, one in K1:N1."""
    rows = []
    for i in range(points):
        t = 250.0 + 100.0 * i / points
        a = 0.1 + 0.8 * (i % 97) / 97
        rows.append((t, a, (1 - a) / 3, (1 - a) / 3, (1 - a) / 3))
    sheet.getCellRangeByName(f"A1:E{points}").setDataArray(rows)
    sheet.getCellRangeByName("K1:N1").setDataArray(((0.1, 0.2, 0.3, 0.4),))


def fastest_recalculation(doc, repeats):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        doc.calculateAll()
        best = min(best, time.perf_counter() - start)
    return best


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    found = sorted(glob.glob(os.path.join(SOURCE, "build", "default", "dist", "zebprops-*.oxt")))
    parser.add_argument("oxt", nargs="?", default=found[-1] if found else None)
    parser.add_argument("--points", type=int, default=10_000)
    parser.add_argument("--repeats", type=int, default=7)
    parser.add_argument("--benchmarks",
                        default=os.path.join(SOURCE, "build", "default", "bin",
                                             "zebprops_benchmarks"))
    args = parser.parse_args(argv)
    if not args.oxt:
        parser.error("no build/default/dist/zebprops-*.oxt: build the target oxt first")
    n = args.points

    work = os.path.join(SOURCE, "build", "calc-array-speed")
    with CalcOffice(work) as office:
        office.add_extension(args.oxt)
        doc = office.new_sheet()
        sheet = doc.Sheets.getByIndex(0)
        fill(sheet, n)
        target = sheet.getCellRangeByName(f"G1:G{n}")
        ways = {
            "ZEBVISC array formula, a composition per row":
                lambda: target.setArrayFormula(f"=ZEBVISC(A1:A{n};B1:E{n})"),
            "ZEBVISC array formula, one composition":
                lambda: target.setArrayFormula(f"=ZEBVISC(A1:A{n};$K$1:$N$1)"),
            "ZEBVISC, one cell a row, a composition per row":
                lambda: target.setFormulaArray(
                    tuple((f"=ZEBVISC(A{i};B{i}:E{i})",) for i in range(1, n + 1))),
            "SUMPRODUCT, one cell a row":
                lambda: target.setFormulaArray(
                    tuple((f"=SUMPRODUCT(B{i}:E{i};$K$1:$N$1)",) for i in range(1, n + 1))),
        }
        seconds = {}
        for name, enter in ways.items():
            enter()
            doc.calculateAll()  # the first, which loads the add-in and its library
            if target.getCellByPosition(0, n - 1).getError():
                raise SystemExit(f"{name}: the last cell shows an error")
            seconds[name] = fastest_recalculation(doc, args.repeats)
            target.clearContents(0x3FF)  # every kind of content
        doc.close(True)
    c_ns = c_loop_ns(args.benchmarks)

    print(f"{n} cells, fastest of {args.repeats} recalculations; the C loop: "
          f"{c_ns:.1f} ns per call of QV72NL_ZEBVISC")
    sumproduct = seconds["SUMPRODUCT, one cell a row"] / n * 1e9
    for name, s in seconds.items():
        per_cell = s / n * 1e9
        print(f"{name}: {per_cell:.0f} ns per cell, {per_cell / c_ns:.0f}x the C call, "
              f"{per_cell / sumproduct:.2f}x SUMPRODUCT")
    return 0


if __name__ == "__main__":
    sys.exit(main())
