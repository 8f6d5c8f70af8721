"""The native add-in in a real headless Calc, the office restarted after
the extension is added, as a user restarts it: the extension's manifest
hands this platform the native add-in and no Python one, and the
platform= entries alone decide which of the two an office loads; over
10^4 rows the native add-in gives the Python add-in's bits in every cell;
and added with unopkg in the order the docs give (the office started once
on the new profile first), it serves at once."""

import os
import random
import shutil
import subprocess
import sys
import unittest
import zipfile

import office_processes
from calc_office import OFFICE, CalcOffice, office_environment
from direct_calls import bits
from extension_build import NATIVE, WORK, build_oxt
from test_calc_functions import CellChecks, assert_functions_known
from tool_reference import tool_values

# What a cell shows where no add-in serves its function: Err:504 where the
# extension's configuration still names it, #NAME? where nothing does.
NOT_SERVED = (504, 525)
STATE = (298.15, (0.1, 0.2, 0.3, 0.4))


def add_ins_loaded(office):
    """(native, python): whether a process of the office (the office or a
    helper of its profile) has the native add-in loaded, or Python's UNO
    bridge, which a Python add-in needs."""
    native = python = False
    for pid in office_processes.offices_of(office.profile_url):
        try:
            with open(f"/proc/{pid}/maps", encoding="ascii", errors="replace") as f:
                maps = f.read()
        except OSError:
            continue
        native = native or os.path.basename(NATIVE) in maps
        python = python or "libpyuno" in maps
    return native, python


def viscosity_cell(office):
    """A sheet computing ZEBVISC of STATE; its cell, recalculated."""
    doc = office.new_sheet()
    cell = doc.Sheets.getByIndex(0).getCellRangeByName("A1")
    temperature, x = STATE
    cell.setFormula(f"=ZEBVISC({temperature};{{{';'.join(map(repr, x))}}})")
    doc.calculateAll()
    return cell


def with_manifest(oxt, name, python_platforms, native_platforms):
    """A copy of the extension whose manifest names these platforms for
    the Python add-in and for the native one."""
    out = os.path.join(os.path.dirname(oxt), name)
    with zipfile.ZipFile(oxt) as source, zipfile.ZipFile(out, "w") as target:
        for item in source.infolist():
            data = source.read(item)
            if item.filename == "META-INF/manifest.xml":
                text = data.decode("utf-8")
                text = text.replace('"Linux_AARCH64,Windows_x86,Windows_x86_64"', python_platforms)
                text = text.replace('"Linux_x86_64"', native_platforms)
                data = text.encode("utf-8")
            target.writestr(item, data)
    return out


class AddInChoice(CellChecks):
    def office_with(self, oxt, name):
        office = CalcOffice(os.path.join(WORK, name))
        self.addCleanup(office.stop)
        office.__enter__()
        office.add_extension(oxt)
        office.restart()
        return office

    def test_the_native_add_in_alone_serves_this_platform(self):
        office = self.office_with(build_oxt(os.path.join(WORK, "native")).oxt, "native-office")
        cell = viscosity_cell(office)
        self.assert_cell(cell, tool_values(*STATE)["viscosity"], "the native add-in")
        self.assertEqual(add_ins_loaded(office), (True, False))
        # Inside the office itself, not in a helper process.
        with open(f"/proc/{office.process.pid}/maps", encoding="ascii", errors="replace") as f:
            self.assertIn(os.path.basename(NATIVE), f.read())

    def test_the_platform_entries_alone_decide(self):
        oxt = build_oxt(os.path.join(WORK, "variants")).oxt
        variants = {
            # The Python add-in's list names this platform, the native one's another.
            "python here": ('"Linux_AARCH64,Linux_x86_64,Windows_x86"', '"Windows_x86_64"',
                            (False, True)),
            # Neither names this platform: no add-in serves the functions.
            "neither here": ('"Linux_AARCH64,Windows_x86"', '"Windows_x86_64"', (False, False)),
        }
        for label, (python, native, loaded) in variants.items():
            with self.subTest(label):
                variant = with_manifest(oxt, label.replace(" ", "-") + ".oxt", python, native)
                office = self.office_with(variant, label.replace(" ", "-"))
                cell = viscosity_cell(office)
                if loaded == (False, False):
                    self.assertIn(cell.getError(), NOT_SERVED, cell.getString())
                else:
                    self.assert_cell(cell, tool_values(*STATE)["viscosity"], label)
                self.assertEqual(add_ins_loaded(office), loaded)
                office.stop()


ROWS = 10_000


def states(n):
    """n states of every kind the routines meet: cold and hot, 0 K and
    below, one to four components with zero entries, huge and tiny
    scales, totals that overflow, all zero (NaN), infinite viscosities."""
    rng = random.Random(20240601)
    special = [(1.0, (1.0, 1.0, 0.0, 0.0)), (298.15, (0.0, 0.0, 0.0, 0.0)),
               (273.1499938964844, (1e308, 1e308, 0.0, 0.0)), (0.0, (0.1, 0.2, 0.3, 0.4)),
               (-5.0, (1e-300, 2e-300, 0.0, 1e-300))]
    out = []
    for i in range(n):
        if i < len(special):
            out.append(special[i])
            continue
        t = rng.choice((rng.uniform(150.0, 600.0), rng.uniform(1.0, 150.0)))
        scale = 10.0 ** rng.randint(-20, 20)
        x = tuple(0.0 if rng.random() < 0.2 else rng.random() * scale for _ in range(4))
        out.append((t, x))
    return out


def computed(office, rows):
    """Every result of the rows: one formula a cell for the four functions
    and two array formulas over all rows; (values, error cells)."""
    doc = office.new_sheet()
    sheet = doc.Sheets.getByIndex(0)
    n = len(rows)
    sheet.getCellRangeByName(f"A1:E{n}").setDataArray(
        tuple((t, *x) for t, x in rows))
    sheet.getCellRangeByName(f"F1:I{n}").setFormulaArray(tuple(
        (f"=ZEBAVMOLW(B{i}:E{i})", f"=ZEBDMASS(B{i}:E{i})", f"=ZEBENTH(A{i};B{i}:E{i})",
         f"=ZEBVISC(A{i};B{i}:E{i})") for i in range(1, n + 1)))
    sheet.getCellRangeByName(f"J1:J{n}").setArrayFormula(f"=ZEBVISC(A1:A{n};B1:E{n})")
    sheet.getCellRangeByName(f"K1:K{n}").setArrayFormula(f"=ZEBDMASS(B1:E{n})")
    doc.calculateAll()
    values = sheet.getCellRangeByName(f"F1:K{n}").getDataArray()
    errors = []
    for r in range(n):
        for c in range(6):
            if not isinstance(values[r][c], float):
                cell = sheet.getCellByPosition(5 + c, r)
                errors.append((r, c, cell.getError()))
    doc.close(True)
    return values, errors


class AsPython(unittest.TestCase):
    def test_every_cell_of_ten_thousand_rows_is_the_python_add_ins_bits(self):
        rows = states(ROWS)
        results = {}
        for route in ("python", "native"):
            oxt = build_oxt(os.path.join(WORK, route), route=route).oxt
            with CalcOffice(os.path.join(WORK, route + "-office")) as office:
                office.add_extension(oxt)
                office.restart()
                results[route] = computed(office, rows)
                self.assertEqual(add_ins_loaded(office), (route == "native", route == "python"))
        (native, native_errors), (python, python_errors) = results["native"], results["python"]
        self.assertEqual(native_errors, python_errors)
        self.assertTrue(native_errors, "the states include NaN and infinite results")
        print(f"{ROWS} rows x 6 results; {len(native_errors)} show an error in both",
              file=sys.stderr)
        different = [(r, c) for r in range(ROWS) for c in range(6)
                     if isinstance(native[r][c], float) and
                     bits(native[r][c]) != bits(python[r][c])]
        self.assertEqual(different[:10], [], f"{len(different)} cells differ")


class Unopkg(CellChecks):
    """The route of docs/spreadsheets.md from a shell: LibreOffice started
    once on the profile, closed, then `unopkg add`, then LibreOffice."""

    def test_added_after_a_first_start_the_native_add_in_serves(self):
        oxt = build_oxt(os.path.join(WORK, "unopkg")).oxt
        unopkg = os.path.join(os.path.dirname(OFFICE), "unopkg")

        def add_with_unopkg():
            command = [unopkg, "add", "-f", oxt,
                       office_processes.profile_argument(office.profile_url)]
            env = office_environment()
            if os.geteuid() == 0:
                # unopkg refuses a user install as root: it runs as nobody,
                # who owns the profile meanwhile.
                subprocess.run(["chown", "-R", "nobody", office.work], check=True)
                command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                           *command]
                env["HOME"] = office.work
            done = subprocess.run(command, capture_output=True, text=True, timeout=300, env=env)
            self.assertEqual(done.returncode, 0, f"{command}: {done.stdout}{done.stderr}")
            print(f"unopkg: {' '.join(command)}", file=sys.stderr)

        with CalcOffice(os.path.join(WORK, "unopkg-office")) as office:
            office.restart(between=add_with_unopkg)
            doc = office.new_sheet()
            assert_functions_known(doc)
            doc.close(True)
            cell = viscosity_cell(office)
            self.assert_cell(cell, tool_values(*STATE)["viscosity"], "added with unopkg")
            self.assertEqual(add_ins_loaded(office), (True, False))


if __name__ == "__main__":
    unittest.main()
