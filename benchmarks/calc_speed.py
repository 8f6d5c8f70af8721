"""What a cell of the zebprops functions costs in a headless LibreOffice
Calc, for the native and the Python add-in, each measured with the office
restarted after the extension was added (the add-in then runs inside the
office) and just after a live install (it runs in a helper process behind
a pipe), beside Calc's own floor for a native add-in and SUMPRODUCT, all
in the same office:

    cmake --build --preset default --target calc_speed
    /usr/bin/python3 benchmarks/calc_speed.py --floor FLOOR.oxt [--build DIR]
        [--points N] [--runs R] [--repeats K]

Over N rows of states (temperatures in A, a composition per row in B:E):
- ZEBVISC, one cell a row: =ZEBVISC(Ai;Bi:Ei);
- ZEBVISC as one array formula: {=ZEBVISC(A1:AN;B1:EN)};
- the floor, both ways: ZEBFLOOR of the benchmark's floor add-in
  (calc_floor/, built by the target and never shipped), a native add-in
  with the same signature that gives back its temperatures;
- SUMPRODUCT(Bi:Ei;$K$1:$N$1), one cell a row, for scale.
Each is entered on an otherwise empty sheet and recalculated K times
(calculateAll); the fastest is reported per cell. All of it runs R times,
each time in new offices, so that the spread from run to run shows. The
offices are this project's test office (tests/bindings/libreoffice/calc_office.py)
on throwaway profiles under build/calc-speed/, ended on leaving. Prints a
line per run, office and way, then the range over the runs."""

import argparse
import os
import runpy
import subprocess
import sys
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "tests", "bindings", "libreoffice"))

from calc_office import CalcOffice  # noqa: E402  (needs /usr/bin/python3's uno)

WAYS = ("ZEBVISC, one cell a row", "ZEBVISC, one array formula", "floor, one cell a row",
        "floor, one array formula", "SUMPRODUCT, one cell a row")


def extensions(build, work):
    """{route: .oxt} of the zebprops extension as the `oxt` target packs it,
    with the native add-in for Linux x86-64, and without it, so that the
    Python add-in serves."""
    names = runpy.run_path(os.path.join(build, "bindings", "python", "_version.py"))
    library = os.path.join(build, "lib", names["LIBRARY_FILES"]["linux"])
    native = os.path.join(build, "bindings", "libreoffice", "native", "zebprops_calc.uno.so")
    found = {}
    for route, extra in (("native", ["--native", f"linux-x86_64={native}"]), ("python", [])):
        out = os.path.join(work, route, f"zebprops-{names['__version__']}.oxt")
        subprocess.run(
            [sys.executable, os.path.join(SOURCE, "bindings", "libreoffice", "build_oxt.py"),
             "--version", names["__version__"],
             "--version-module", os.path.join(build, "bindings", "python", "_version.py"),
             "--interface", os.path.join(build, "bindings", "libreoffice", "zebprops.rdb"),
             "--out", out, "--library", f"linux-x86_64={library}", *extra],
            check=True, capture_output=True, text=True)
        found[route] = out
    return found


def fill(sheet, points):
    rows = []
    for i in range(points):
        t = 250.0 + 100.0 * i / points
        a = 0.1 + 0.8 * (i % 97) / 97
        rows.append((t, a, (1 - a) / 3, (1 - a) / 3, (1 - a) / 3))
    sheet.getCellRangeByName(f"A1:E{points}").setDataArray(rows)
    sheet.getCellRangeByName("K1:N1").setDataArray(((0.1, 0.2, 0.3, 0.4),))


def per_cell_ns(doc, sheet, points, repeats):
    """{way: ns per cell, fastest of `repeats` recalculations}."""
    n = points
    target = sheet.getCellRangeByName(f"G1:G{n}")
    enter = {
        WAYS[0]: lambda: target.setFormulaArray(
            tuple((f"=ZEBVISC(A{i};B{i}:E{i})",) for i in range(1, n + 1))),
        WAYS[1]: lambda: target.setArrayFormula(f"=ZEBVISC(A1:A{n};B1:E{n})"),
        WAYS[2]: lambda: target.setFormulaArray(
            tuple((f"=ZEBFLOOR(A{i};B{i}:E{i})",) for i in range(1, n + 1))),
        WAYS[3]: lambda: target.setArrayFormula(f"=ZEBFLOOR(A1:A{n};B1:E{n})"),
        WAYS[4]: lambda: target.setFormulaArray(
            tuple((f"=SUMPRODUCT(B{i}:E{i};$K$1:$N$1)",) for i in range(1, n + 1))),
    }
    found = {}
    for way in WAYS:
        enter[way]()
        doc.calculateAll()  # the first, which loads the add-in and its library
        last = target.getCellByPosition(0, n - 1)
        if last.getError():
            raise SystemExit(f"{way}: the last cell shows {last.getString()}")
        best = float("inf")
        for _ in range(repeats):
            start = time.perf_counter()
            doc.calculateAll()
            best = min(best, time.perf_counter() - start)
        found[way] = best / n * 1e9
        target.clearContents(0x3FF)  # every kind of content
    return found


def measure(oxt, floor, work, restarted, points, repeats):
    with CalcOffice(work) as office:
        office.add_extension(oxt)
        office.add_extension(floor)
        if restarted:
            office.restart()
        doc = office.new_sheet()
        sheet = doc.Sheets.getByIndex(0)
        fill(sheet, points)
        found = per_cell_ns(doc, sheet, points, repeats)
        doc.close(True)
    return found


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--floor", required=True, help="the floor add-in's .oxt")
    parser.add_argument("--build", default=os.path.join(SOURCE, "build", "default"))
    parser.add_argument("--points", type=int, default=10_000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--repeats", type=int, default=5)
    args = parser.parse_args(argv)
    work = os.path.join(SOURCE, "build", "calc-speed")
    oxts = extensions(args.build, work)
    offices = [(route, restarted) for route in ("native", "python") for restarted in (True, False)]
    results = {office: [] for office in offices}
    for run in range(1, args.runs + 1):
        for route, restarted in offices:
            label = f"{route}, {'restarted after installing' if restarted else 'live install'}"
            found = measure(oxts[route], args.floor, os.path.join(work, "office"), restarted,
                            args.points, args.repeats)
            results[(route, restarted)].append(found)
            cell, array = found[WAYS[0]] / found[WAYS[2]], found[WAYS[1]] / found[WAYS[3]]
            print(f"run {run}, {label}: " + "; ".join(f"{way} {ns:,.0f} ns" for way, ns in
                                                      found.items()) +
                  f"; a cell {cell:.2f}x its floor, an array {array:.2f}x its floor", flush=True)
    print(f"\n{args.points} rows, fastest of {args.repeats} recalculations, {args.runs} runs "
          "(ns per cell, the range over the runs):")
    for (route, restarted), runs in results.items():
        label = f"{route}, {'restarted after installing' if restarted else 'live install'}"
        print(label)
        for way in WAYS:
            values = [found[way] for found in runs]
            print(f"  {way}: {min(values):,.0f}-{max(values):,.0f}")
        for mine, floor, what in ((WAYS[0], WAYS[2], "a cell"), (WAYS[1], WAYS[3], "an array")):
            ratios = [found[mine] / found[floor] for found in runs]
            print(f"  {what} against its floor: {min(ratios):.2f}-{max(ratios):.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
