"""zebprops sweep as a user meets it: every property over a temperature range
in table, CSV and JSON, each value bit-identical to a direct call of the
library, the exact CSV text, and one-line errors for bad ranges."""

import csv
import io
import json
import math
import unittest

from test_eval import LIBRARY, DirectCalls, run

PROPERTIES = [("average_molecular_weight", "QV72NL_ZEBAVMOLW"), ("density", "QV72NL_ZEBDMASS"),
              ("enthalpy", "QV72NL_ZEBENTH"), ("viscosity", "QV72NL_ZEBVISC")]
HEADER = "temperature,average_molecular_weight,density,enthalpy,viscosity"


def sweep(*args):
    return run("--library", LIBRARY, "sweep", *args)


def points(first, last, step):
    """The rule the tool documents: FROM + i*STEP while within TO."""
    out, i = [], 0
    while (first + i * step <= last) if step > 0 else (first + i * step >= last):
        out.append(first + i * step)
        i += 1
    return out


class SweepCsv(unittest.TestCase):
    direct = DirectCalls(LIBRARY)

    def check_row(self, row, temperature, composition):
        self.assertEqual(float(row["temperature"]).hex(), temperature.hex())
        for key, name in PROPERTIES:
            want = self.direct.single(name, temperature, composition)
            got = float(row[key])  # "nan", "inf" and "-0" read back as such
            if math.isnan(want):
                self.assertTrue(math.isnan(got), key)
            else:
                self.assertEqual(got.hex(), want.hex(), key)

    def test_one_composition_matches_the_library_value_for_value(self):
        done = sweep("--temperature", "250:450:2.5", "--composition", "0.1,0.2,0.3,0.4",
                     "--format", "csv")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines()[0], HEADER)
        rows = list(csv.DictReader(io.StringIO(done.stdout)))
        temperatures = points(250.0, 450.0, 2.5)
        self.assertEqual(len(rows), len(temperatures))
        self.assertEqual(temperatures[-1], 450.0)
        for row, t in zip(rows, temperatures):
            self.check_row(row, t, [0.1, 0.2, 0.3, 0.4])

    def test_points_are_from_plus_i_times_step_not_a_running_sum(self):
        done = sweep("--temperature", "0:1:0.1", "--composition", "1", "--format", "csv")
        got = [float(line.split(",")[0]) for line in done.stdout.splitlines()[1:]]
        self.assertEqual(got, [i * 0.1 for i in range(11)])  # a sum gives 0.7999999999999999
        for text, last in [("250:452:5", 450.0), ("400:250:-30", 250.0), ("300:300:-1", 300.0),
                           ("400:249:-30", 250.0)]:
            with self.subTest(text=text):
                done = sweep("--temperature", text, "--composition", "1", "--format", "csv")
                self.assertEqual(float(done.stdout.splitlines()[-1].split(",")[0]), last)

    def test_several_compositions_in_turn_with_a_composition_column(self):
        compositions = [("0.25,.25,+0.25,2.5e-1", [0.25] * 4, "0.25,0.25,0.25,0.25"),
                        ("1", [1.0], "1"), ("0,0", [0.0, 0.0], "0,0"),
                        ("1e-300,3", [1e-300, 3.0], "1e-300,3")]
        args = ["--temperature", "260:300:20", "--format", "csv"]
        for given, _, _ in compositions:
            args += ["--composition", given]
        done = sweep(*args)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        self.assertEqual(lines[0], "composition," + HEADER)
        self.assertTrue(lines[1].startswith('"0.25,0.25,0.25,0.25",260,'), lines[1])
        rows = list(csv.DictReader(io.StringIO(done.stdout)))
        expected = [(shown, x, t) for _, x, shown in compositions for t in (260.0, 280.0, 300.0)]
        self.assertEqual(len(rows), len(expected))
        for row, (shown, x, t) in zip(rows, expected):
            with self.subTest(composition=shown, temperature=t):
                self.assertEqual(row["composition"], shown)
                self.check_row(row, t, x)


# What sweep prints as CSV, whole and exactly: the points of 0:0.3:0.1 stop
# at 0.2, since 3*0.1 is 0.30000000000000004, past TO; 0:0.4:0.1 prints that
# point in the 17 digits its shortest form needs, and 0.1 and 0.2 in one.
# Then 1e-300 and shortest decimals in the composition column, negative
# zeros given (-0 + 0*-1 is still -0) and returned (the enthalpy at the
# reference temperature), and NaN and infinities.
PRINTED_CSV = [
    (["--temperature", "0:0.3:0.1", "--composition", "1"], """\
temperature,average_molecular_weight,density,enthalpy,viscosity
0,106.16799926757812,867,11.772491320196538,inf
0.1,106.16799926757812,867,11.74887536856075,inf
0.2,106.16799926757812,867,11.725276183529026,inf
"""),
    (["--temperature", "0:0.4:0.1", "--composition", "1"], """\
temperature,average_molecular_weight,density,enthalpy,viscosity
0,106.16799926757812,867,11.772491320196538,inf
0.1,106.16799926757812,867,11.74887536856075,inf
0.2,106.16799926757812,867,11.725276183529026,inf
0.30000000000000004,106.16799926757812,867,11.701693762002778,inf
0.4,106.16799926757812,867,11.678128100883734,inf
"""),
    (["--temperature", "298.15:298.15:1", "--composition", "0.1,0.2,0.3,0.4",
      "--composition", "1e-300,3", "--composition", "0,0,0,0"], """\
composition,temperature,average_molecular_weight,density,enthalpy,viscosity
"0.1,0.2,0.3,0.4",298.15,108.97339935302735,862.68197927135,3.2769954812098216,0.0006187357817917062
"1e-300,3",298.15,120.19499969482422,862,11.446273591051668,0.0021847714996278775
"0,0,0,0",298.15,nan,0,0,0
"""),
    (["--temperature", "-0:-2:-1", "--composition", "1"], """\
temperature,average_molecular_weight,density,enthalpy,viscosity
-0,106.16799926757812,867,11.772491320196538,0
-1,106.16799926757812,867,12.009573681690744,0
-2,106.16799926757812,867,12.248336114356071,6.31688127736827e-242
"""),
    (["--temperature", "273.1499938964844:273.1499938964844:1", "--composition", "-1"], """\
temperature,average_molecular_weight,density,enthalpy,viscosity
273.1499938964844,106.16799926757812,867,-0,-0.0008739704333696742
"""),
    (["--temperature", "0:2:1", "--composition", "-0,1", "--composition", "1"], """\
composition,temperature,average_molecular_weight,density,enthalpy,viscosity
"-0,1",0,120.19499969482422,862,10.752275926275644,nan
"-0,1",1,120.19499969482422,862,10.499657525215655,nan
"-0,1",2,120.19499969482422,862,10.248881964984871,5.160355244290071e+253
"1",0,106.16799926757812,867,11.772491320196538,inf
"1",1,106.16799926757812,867,11.537085929256461,inf
"1",2,106.16799926757812,867,11.303354411373519,4.173592457326964e+231
"""),
]


class SweepPrintedText(unittest.TestCase):
    maxDiff = None

    def test_every_number_in_its_shortest_form(self):
        for args, text in PRINTED_CSV:
            with self.subTest(args=" ".join(args)):
                done = sweep(*args, "--format", "csv")
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stderr, "")
                self.assertEqual(done.stdout, text)


class SweepJson(unittest.TestCase):
    direct = DirectCalls(LIBRARY)

    def test_an_array_of_states(self):
        # From 0 K, where the viscosity is infinite; the zero composition
        # gives NaN.
        done = sweep("--temperature", "0:300:25", "--composition", "1,2",
                     "--composition", "0,0,0,0", "--format", "json")
        self.assertEqual(done.returncode, 0, done.stderr)
        # parse_int keeps "-0" a negative zero.
        states = json.loads(done.stdout, parse_int=float)
        temperatures = [25.0 * i for i in range(13)]
        self.assertEqual(len(states), 2 * len(temperatures))
        for state, (x, t) in zip(states, [(x, t) for x in ([1.0, 2.0], [0.0] * 4)
                                          for t in temperatures]):
            self.assertEqual(list(state), ["composition", "temperature",
                                           "average_molecular_weight", "density", "enthalpy",
                                           "viscosity"])
            self.assertEqual(state["composition"], x)
            self.assertEqual(state["temperature"], t)
            for key, name in PROPERTIES:
                want = self.direct.single(name, t, x)
                if not math.isfinite(want):
                    # JSON has no NaN or infinity: a string that float() reads back.
                    self.assertEqual(repr(float(state[key])), repr(want), key)
                    self.assertIsInstance(state[key], str, key)
                else:
                    self.assertEqual(state[key].hex(), want.hex(), key)


class SweepTable(unittest.TestCase):
    def test_table_is_the_default(self):
        args = ["--temperature", "250:450:100", "--composition", "1", "--composition", "0,1"]
        default = sweep(*args)
        self.assertEqual(default.returncode, 0, default.stderr)
        done = sweep(*args, "--format", "table")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, default.stdout)

    def test_names_units_and_aligned_columns(self):
        done = sweep("--temperature", "250:450:100", "--composition", "1",
                     "--composition", "0,1")
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        self.assertEqual(lines[0].split(), ["composition"] + HEADER.split(","))
        self.assertEqual(lines[1].split(), ["-", "K", "kg/kmol", "kg/m³", "kJ/mol", "Pa·s"])
        self.assertEqual(len(lines), 2 + 6)
        self.assertEqual(lines[4].split()[:4], ["1", "450", "106.16799926757812", "867"])
        # Every column starts at the same character on every line.
        starts = None
        for line in lines:
            here = [i for i, c in enumerate(line) if c != " " and (i == 0 or line[i - 1] == " ")]
            starts = starts or here
            self.assertEqual(here, starts, line)


class SweepErrors(unittest.TestCase):
    def test_bad_input_is_one_line_and_status_2(self):
        one = ["--composition", "1"]
        cases = [
            (["--temperature", "250:450"] + one, "'250:450' is not FROM:TO:STEP"),
            (["--temperature", "250:450:5:1"] + one, "is not FROM:TO:STEP"),
            (["--temperature", "250:450:0"] + one, "the step is zero"),
            (["--temperature", "250:450:-0"] + one, "the step is zero"),
            (["--temperature", "450:250:5"] + one, "a step of 5 never reaches 250 from 450"),
            (["--temperature", "250:450:-5"] + one, "a step of -5 never reaches 450 from 250"),
            (["--temperature", "0:1000000:1"] + one, "has more than 1000000 points"),
            (["--temperature", "-1e308:1e308:1e-300"] + one, "has more than 1000000 points"),
            (["--temperature", "250:4x0:5"] + one, "'4x0' is not a number"),
            (["--temperature", "250:1e400:5"] + one,
             "temperature range '250:1e400:5': '1e400' is out of range"),
            (["--temperature", "250:inf:5"] + one, "'inf' is not a finite number"),
            (["--temperature", "nan:300:5"] + one, "'nan' is not a finite number"),
            (["--temperature", "250:300:5", "--composition", "1", "--composition", "1,2,3,4,5"],
             "5 entries"),
            (["--temperature", "250:300:5"], "missing option --composition"),
            (one, "missing option --temperature"),
            (["--temperature", "1:2:1", "--temperature", "1:2:1"] + one,
             "--temperature given more than once"),
            (["--temperature", "250:300:5", "--format", "text"] + one,
             "unknown format 'text' (table, csv or json)"),
            (["--temperature", "250:300:5", "--step", "5"] + one, "unknown option --step"),
        ]
        for args, fragment in cases:
            with self.subTest(args=args):
                done = sweep(*args)
                self.assertEqual(done.returncode, 2, done.stdout + done.stderr)
                self.assertEqual(done.stdout, "")
                message = done.stderr.strip()
                self.assertIn(fragment, message)
                self.assertNotIn("\n", message)

    def test_a_million_points_is_allowed(self):
        done = sweep("--temperature", "0:999999:1", "--composition", "1", "--format", "csv")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.count("\n"), 1 + 1000000)


if __name__ == "__main__":
    unittest.main()
