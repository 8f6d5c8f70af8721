"""zebprops eval --states as a user meets it: a CSV of states in, each
state's properties out in its order, as CSV and as JSON Lines, every value
bit-identical to a direct call of the library; the input rules (header,
line ends, empty lines); a bad line that stops the run after the lines
before it; and the command-line refusals."""

import json
import math
import os
import subprocess
import tempfile
import unittest

from direct_calls import bits
from test_eval import LIBRARY, TOOL, WITHOUT_VARIABLE, DirectCalls, run

PROPERTIES = [("average_molecular_weight", "QV72NL_ZEBAVMOLW"), ("density", "QV72NL_ZEBDMASS"),
              ("enthalpy", "QV72NL_ZEBENTH"), ("viscosity", "QV72NL_ZEBVISC")]

# States of every length of composition, with the values that matter at the
# boundary: NaN, infinities, negative zeros, subnormal-adjacent and zero or
# negative entries, and a temperature that gives a negative zero enthalpy.
STATES = {
    1: [(300.0, [1.0]), (273.1499938964844, [-1.0]), (-0.0, [1.0]), (float("nan"), [1.0]),
        (310.0, [0.0]), (float("inf"), [1e-300])],
    2: [(298.15, [1e-300, 3.0]), (0.0, [-0.0, 1.0]), (350.0, [float("nan"), 1.0]),
        (1e-300, [0.5, -0.5])],
    3: [(320.0, [0.2, 0.3, 0.5]), (-1.0, [float("inf"), 1.0, 1.0]), (400.0, [0.0, 0.0, 0.0])],
    4: [(298.15, [0.1, 0.2, 0.3, 0.4]), (300.0, [0.0, 0.0, 0.0, 0.0]),
        (-float("inf"), [0.25] * 4), (5e-324, [1.0, -0.0, 2.0, float("-inf")])],
}


def states_text(n, states, line_end="\n"):
    rows = ["temperature," + ",".join(f"x{k + 1}" for k in range(n))]
    rows += [",".join(repr(v) for v in [t, *x]) for t, x in states]
    return line_end.join(rows) + line_end


def run_states(text, *args, path="-"):
    return subprocess.run([TOOL, "--library", LIBRARY, "eval", "--states", path, *args],
                          input=text, capture_output=True, text=True, env=WITHOUT_VARIABLE,
                          timeout=60)


def same_bits(got, want):
    return bits(got) == bits(want) or (math.isnan(got) and math.isnan(want))


class StatesValues(unittest.TestCase):
    direct = DirectCalls(LIBRARY)

    def test_csv_gives_each_state_the_library_bits_in_order(self):
        for n, states in STATES.items():
            with self.subTest(n=n):
                done = run_states(states_text(n, states))
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                lines = done.stdout.splitlines()
                self.assertEqual(lines[0], "temperature," + ",".join(
                    f"x{k + 1}" for k in range(n)) + ",average_molecular_weight,density,"
                    "enthalpy,viscosity")
                self.assertEqual(len(lines), 1 + len(states))
                for line, (t, x) in zip(lines[1:], states):
                    fields = [float(f) for f in line.split(",")]  # "nan", "inf", "-0" too
                    self.assertEqual(len(fields), 1 + n + 4, line)
                    for got, want in zip(fields[:1 + n], [t, *x]):
                        self.assertTrue(same_bits(got, want), line)
                    for got, (key, name) in zip(fields[1 + n:], PROPERTIES):
                        self.assertTrue(same_bits(got, self.direct.single(name, t, x)),
                                        f"{key} of {line}")

    def test_json_lines_are_evals_objects_for_each_state(self):
        for n, states in STATES.items():
            with self.subTest(n=n):
                done = run_states(states_text(n, states), "--format", "json")
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                lines = done.stdout.splitlines(keepends=True)
                self.assertEqual(len(lines), len(states))
                for line, (t, x) in zip(lines, states):
                    one = run("--library", LIBRARY, "eval", "--temperature", repr(t),
                              "--composition", ",".join(map(repr, x)), "--format", "json")
                    self.assertEqual(line, one.stdout)
                    state = json.loads(line, parse_int=float)
                    self.assertEqual(state["molecular_weights"],
                                     self.direct.molecular_weights(n))
                    for key, name in PROPERTIES:
                        want = self.direct.single(name, t, x)
                        if not math.isfinite(want):
                            self.assertIsNone(state[key])  # JSON has no NaN or infinity
                        else:
                            self.assertEqual(bits(state[key]), bits(want), key)

    def test_a_file_and_standard_input_give_the_same_text(self):
        text = states_text(4, STATES[4])
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "states.csv")
            with open(path, "w") as f:
                f.write(text)
            from_file = run_states("", path=path)
        from_stdin = run_states(text)
        self.assertEqual(from_file.returncode, 0, from_file.stderr)
        self.assertEqual(from_file.stdout, from_stdin.stdout)
        self.assertEqual(from_stdin.stdout, run_states(text, "--format", "csv").stdout)


# What --states prints, whole and exactly: CRLF and LF line ends, empty
# lines anywhere (also before the header), a byte-order mark, a last line
# with no line end, and numbers written in other forms ("+1", "2.5e-1",
# "-0", "1E-300") read and echoed in shortest form.
PRINTED = [
    ("\ufefftemperature,x1\r\n\r\n300,+1\r\n\n273.1499938964844,-1\r\n", """\
temperature,x1,average_molecular_weight,density,enthalpy,viscosity
300,1,106.16799926757812,867,3.470390165106207,0.0006117487178726324
273.1499938964844,-1,106.16799926757812,867,-0,-0.0008739704333696742
"""),
    ("\n\ntemperature,x1,x2\n298.15,1E-300,3.0\n-0,2.5e-1,nan", """\
temperature,x1,x2,average_molecular_weight,density,enthalpy,viscosity
298.15,1e-300,3,120.19499969482422,862,11.446273591051668,0.0021847714996278775
-0,0.25,nan,nan,nan,nan,nan
"""),
    ("temperature,x1,x2,x3,x4\n", """\
temperature,x1,x2,x3,x4,average_molecular_weight,density,enthalpy,viscosity
"""),
]


class StatesPrintedText(unittest.TestCase):
    maxDiff = None

    def test_input_forms_and_shortest_numbers(self):
        for text, printed in PRINTED:
            with self.subTest(text=text):
                done = run_states(text)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                self.assertEqual(done.stdout, printed)

    def test_results_of_lines_read_go_out_before_more_input_comes(self):
        tool = subprocess.Popen([TOOL, "--library", LIBRARY, "eval", "--states", "-"],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                env=WITHOUT_VARIABLE)
        try:
            tool.stdin.write("temperature,x1\n300,1\n")
            tool.stdin.flush()
            self.assertTrue(tool.stdout.readline().startswith("temperature,x1,"))
            self.assertTrue(tool.stdout.readline().startswith("300,1,106.16799926757812,"))
            tool.stdin.write("310,1\n")
            tool.stdin.flush()
            self.assertTrue(tool.stdout.readline().startswith("310,1,"))
        finally:
            tool.stdin.close()
            tool.wait(timeout=60)
        self.assertEqual(tool.returncode, 0)
        tool.stdout.close()


GOOD = "300,0.5,0.5\n"
GOOD_OUT = ("300,0.5,0.5,113.18149948120117,864.3450828923947,3.79685537001191,"
            "0.000661143995931505\n")
CSV_HEADER = "temperature,x1,x2,average_molecular_weight,density,enthalpy,viscosity\n"
RULE = "; the header is temperature,x1,...,xn with n from 1 to 4"

# A bad line: (input, the error after "zebprops: standard input:"). The
# lines before it are written first, the exit status is 2.
BAD_LINES = [
    ("temperature,x1,x2\n" + GOOD + "300,0.5\n", "3: field x2: missing (the header has 3 fields)"),
    ("temperature,x1,x2\n" + GOOD + "\n300\n", "4: field x1: missing (the header has 3 fields)"),
    ("temperature,x1,x2\n" + GOOD + "300,0.5,0.5,1\n", "3: field 4: past the header's 3 fields"),
    ("temperature,x1,x2\n" + GOOD + "300,0.5,0.5,\n", "3: field 4: past the header's 3 fields"),
    ("temperature,x1,x2\n" + GOOD + "300,abc,0.5\n", "3: field x1: 'abc' is not a number"),
    ("temperature,x1,x2\n" + GOOD + "300,0.5,\n", "3: field x2: '' is not a number"),
    ("temperature,x1,x2\n" + GOOD + " 300,0.5,0.5\n", "3: field temperature: ' 300' is not a number"),
    ("temperature,x1,x2\n" + GOOD + '"300",0.5,0.5\n',
     "3: field temperature: '\"300\"' is not a number"),
    ("temperature,x1,x2\n" + GOOD + "300,0.5,0.5\r\r\n", "3: field x2: '0.5\\r' is not a number"),
    ("temperature,x1,x2\n" + GOOD + "300,0.5\t,0.5\n", "3: field x1: '0.5\\t' is not a number"),
    ("temperature,x1,x2\n" + GOOD + "300,\x00,0.5\n", "3: field x1: '\\x00' is not a number"),
    ("temperature,x1,x2\n" + GOOD + "1e999,0.5,0.5\n", "3: field temperature: '1e999' is out of range"),
    ("temperature,x1,x2\n" + GOOD + "300,-1e-999,0.5\n", "3: field x1: '-1e-999' is out of range"),
    ("temperature,x1,x2\n" + GOOD + "300;0.5;0.5\n",
     "3: field temperature: '300;0.5;0.5' is not a number"),
]

BAD_HEADERS = [
    ("", "1: field 1: missing" + RULE),
    ("\n\n", "1: field 1: missing" + RULE),
    ("temperature\n300\n", "1: field 2: missing" + RULE),
    ("temperature,x2\n", "1: field 2: 'x2' where the header needs x1" + RULE),
    ("T,x1\n", "1: field 1: 'T' where the header needs temperature" + RULE),
    ("300,1\n", "1: field 1: '300' where the header needs temperature" + RULE),
    ("temperature, x1\n", "1: field 2: ' x1' where the header needs x1" + RULE),
    ("temperature,x1,x2,x3,x4,x5\n", "1: field 6: 'x5' where the header needs no more fields" + RULE),
    ("\ntemperature,x1,\n", "2: field 3: '' where the header needs x2" + RULE),
]


class StatesErrors(unittest.TestCase):
    def test_a_bad_line_stops_the_run_after_the_lines_before_it(self):
        for text, error in BAD_LINES:
            with self.subTest(text=text):
                done = run_states(text)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, CSV_HEADER + GOOD_OUT)
                self.assertEqual(done.stderr, f"zebprops: standard input:{error}\n")

    def test_a_bad_header_is_refused_before_the_library_loads(self):
        for text, error in BAD_HEADERS:
            with self.subTest(text=text):
                done = subprocess.run([TOOL, "--library", "/nonexistent", "eval", "--states", "-"],
                                      input=text, capture_output=True, text=True,
                                      env=WITHOUT_VARIABLE, timeout=60)
                self.assertEqual((done.returncode, done.stdout), (2, ""))
                self.assertEqual(done.stderr, f"zebprops: standard input:{error}\n")

    def test_a_file_is_named_by_its_path(self):
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "plant.csv")
            with open(path, "w") as f:
                f.write("temperature,x1\n300,1\n310,x\n")
            done = run_states("", "--format", "json", path=path)
            self.assertEqual(done.returncode, 2)
            self.assertEqual(len(done.stdout.splitlines()), 1)
            self.assertEqual(done.stderr, f"zebprops: {path}:3: field x1: 'x' is not a number\n")
            missing = os.path.join(scratch, "missing.csv")
            done = run_states("", path=missing)
            self.assertEqual((done.returncode, done.stdout), (2, ""))
            self.assertEqual(done.stderr,
                             f"zebprops: cannot open {missing}: No such file or directory\n")

    def test_a_line_longer_than_the_reader_holds(self):
        done = run_states("temperature,x1\n300,1\n300," + "1" * 70000 + "\n")
        self.assertEqual(done.returncode, 2)
        self.assertEqual(len(done.stdout.splitlines()), 2)
        self.assertEqual(done.stderr, "zebprops: standard input:3: line longer than 65536 bytes\n")

    def test_command_line_refusals(self):
        cases = [
            (["--format", "table"], "--format table cannot be used with --states (csv or json)"),
            (["--format", "text"], "--format text cannot be used with --states (csv or json)"),
            (["--format", "xml"], "unknown format 'xml' (csv or json with --states)"),
            (["--temperature", "300"], "option --temperature cannot be used with --states"),
            (["--composition", "1"], "option --composition cannot be used with --states"),
            (["--states", "-"], "option --states given more than once"),
        ]
        for args, error in cases:
            with self.subTest(args=args):
                done = run("--library", "/nonexistent", "eval", "--states", "-", *args)
                self.assertEqual((done.returncode, done.stdout), (2, ""))
                self.assertEqual(done.stderr, f"zebprops: {error}\n")
        done = run("sweep", "--states", "-", "--temperature", "1:2:1", "--composition", "1")
        self.assertEqual(done.stderr, "zebprops: option --states is for eval only\n")
        self.assertEqual(done.returncode, 2)


if __name__ == "__main__":
    unittest.main()
