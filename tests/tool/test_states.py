"""zebprops eval --states as a user meets it: a CSV of states in, each
state's properties out in its order, as CSV and as JSON Lines, every value
bit-identical to a direct call of the library; the input rules (header,
line ends, empty lines); files as people and programs write them (pandas,
quoted fields, other columns carried along, columns in any order, ';' and
tab separators, CRLF); a bad line that stops the run after the lines
before it; and the command-line refusals."""

import csv
import io
import json
import math
import os
import subprocess
import tempfile
import unittest

import golden_temperatures
from direct_calls import bits
from test_eval import LIBRARY, TOOL, WITHOUT_VARIABLE, DirectCalls, loop_temperature, run
from waiting import read_line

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


def run_states(text, *args, path="-", library=LIBRARY):
    """The tool on `text` (str, or bytes for input that is not UTF-8)."""
    done = subprocess.run([TOOL, "--library", library, "eval", "--states", path, *args],
                          input=text if isinstance(text, bytes) else text.encode(),
                          capture_output=True, env=WITHOUT_VARIABLE, timeout=60)
    done.stdout, done.stderr = done.stdout.decode(), done.stderr.decode()
    return done


def non_finite_json(value):
    """How the tool's JSON writes a number that is not finite."""
    return "NaN" if math.isnan(value) else "Infinity" if value > 0 else "-Infinity"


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
                            # JSON has no NaN or infinity: strings that float() reads back.
                            self.assertEqual(state[key], non_finite_json(want), key)
                            self.assertTrue(same_bits(float(state[key]), want), key)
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
            self.assertTrue(read_line(tool.stdout, "the header").startswith("temperature,x1,"))
            self.assertTrue(read_line(tool.stdout, "the first line's results").startswith(
                "300,1,106.16799926757812,"))
            tool.stdin.write("310,1\n")
            tool.stdin.flush()
            self.assertTrue(read_line(tool.stdout, "the second line's results").startswith(
                "310,1,"))
        finally:
            tool.stdin.close()
            tool.wait(timeout=60)
        self.assertEqual(tool.returncode, 0)
        tool.stdout.close()


# The results of the two states the shapes below hold.
AT_300 = "113.18149948120117,864.3450828923947,3.79685537001191,0.000661143995931505"
AT_310 = "116.6882495880127,863.1373038806652,5.702722806861011,0.0006012394770569011"
RESULT_KEYS = "average_molecular_weight,density,enthalpy,viscosity"

# Files as people and programs write them: (what, the file, the options,
# the output). Each line of the output repeats the input line's fields in
# their order, the temperature and the composition as the library
# received them (their shortest form), every other field as it stands
# (quoted where it must be), then the results.
SHAPES = [
    ("pandas' DataFrame.to_csv(), its index in a first column with no name",
     ",temperature,x1,x2\n0,300.0,0.5,0.5\n1,310.5,0.25,0.75\n", [],
     f",temperature,x1,x2,{RESULT_KEYS}\n0,300,0.5,0.5,{AT_300}\n1,310.5,0.25,0.75,{AT_310}\n"),
    ("pandas with an index of names, a time and a quoted name holding a comma",
     "sample,when,temperature,x1,x2\nA-1,2024-05-01 10:00,300.0,0.5,0.5\n"
     '"B, 2",2024-05-01 11:00,310.5,0.25,0.75\n', [],
     f"sample,when,temperature,x1,x2,{RESULT_KEYS}\nA-1,2024-05-01 10:00,300,0.5,0.5,{AT_300}\n"
     f'"B, 2",2024-05-01 11:00,310.5,0.25,0.75,{AT_310}\n'),
    ("every field quoted, as csv.QUOTE_ALL and spreadsheets' 'quote all' write",
     '"temperature","x1","x2"\r\n"300","0.5","0.5"\r\n', [],
     f"temperature,x1,x2,{RESULT_KEYS}\n300,0.5,0.5,{AT_300}\n"),
    ("columns in another order, with others between them",
     "x2,id,temperature,note,x1\n0.75,7,310.5,ok,0.25\n0.5,8,300,,0.5\n", [],
     f"x2,id,temperature,note,x1,{RESULT_KEYS}\n0.75,7,310.5,ok,0.25,{AT_310}\n"
     f"0.5,8,300,,0.5,{AT_300}\n"),
    ("a quoted note over two lines, with doubled quotes and the separator in it",
     'temperature,x1,x2,note\n300,0.5,0.5,"said ""hot"",\nthen cooled"\n310.5,0.25,0.75,x\n', [],
     f"temperature,x1,x2,note,{RESULT_KEYS}\n"
     f'300,0.5,0.5,"said ""hot"",\nthen cooled",{AT_300}\n310.5,0.25,0.75,x,{AT_310}\n'),
    ("a spreadsheet's ';' file of a comma locale, CRLF and a byte-order mark",
     "\ufeffProbe;temperature;x1;x2\r\n3,5 bar;300;0.5;0.5\r\nLeer;310.5;0.25;0.75\r\n",
     ["--separator", ";"],
     f'Probe,temperature,x1,x2,{RESULT_KEYS}\n"3,5 bar",300,0.5,0.5,{AT_300}\n'
     f"Leer,310.5,0.25,0.75,{AT_310}\n"),
    ("a tab-separated file, as a spreadsheet copies cells",
     "temperature\tx1\tx2\twhere\n300\t0.5\t0.5\tline 1\n", ["--separator", "tab"],
     f"temperature,x1,x2,where,{RESULT_KEYS}\n300,0.5,0.5,line 1,{AT_300}\n"),
    ("a tab given as itself", "temperature\tx1\n300\t1\n", ["--separator", "\t"],
     f"temperature,x1,{RESULT_KEYS}\n300,1,106.16799926757812,867,3.470390165106207,"
     "0.0006117487178726324\n"),
    ("a NUL byte in another column's name, written out whole",
     "temperature,x1,a\x00b\n300,1,c\n", [],
     f"temperature,x1,a\x00b,{RESULT_KEYS}\n300,1,c,106.16799926757812,867,3.470390165106207,"
     "0.0006117487178726324\n"),
    ("CRLF line ends and a last line with none",
     "id,temperature,x1,x2\r\n1,300,0.5,0.5\r\n2,310.5,0.25,0.75", [],
     f"id,temperature,x1,x2,{RESULT_KEYS}\n1,300,0.5,0.5,{AT_300}\n2,310.5,0.25,0.75,{AT_310}\n"),
]


class StatesAsPeopleWriteThem(unittest.TestCase):
    maxDiff = None
    direct = DirectCalls(LIBRARY)

    def test_each_shape_is_read_and_carried_through(self):
        for what, text, args, printed in SHAPES:
            with self.subTest(what):
                done = run_states(text, *args)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                self.assertEqual(done.stdout, printed)
                # Read back as any CSV reader does: the state's columns by
                # name, every result the library's bits for them.
                for row in csv.DictReader(io.StringIO(done.stdout)):
                    t = float(row["temperature"])
                    x = [float(row[f"x{k}"]) for k in (1, 2) if f"x{k}" in row]
                    for key, name in PROPERTIES:
                        self.assertEqual(bits(float(row[key])),
                                         bits(self.direct.single(name, t, x)), key)

    def test_json_lines_carry_the_other_columns_as_strings(self):
        text = ('sample,temperature,x1,when\n"B, 2",300,1,2024-05-01\n'
                '"tab\there, \\\\ and ""q""",0,1,\u00e9t\u00e9\n')
        done = run_states(text, "--format", "json")
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        lines = done.stdout.splitlines()
        first, second = (json.loads(line) for line in lines)
        self.assertEqual(list(first)[:4], ["sample", "when", "temperature", "composition"])
        self.assertEqual((first["sample"], first["when"]), ("B, 2", "2024-05-01"))
        self.assertEqual((second["sample"], second["when"]), ('tab\there, \\\\ and "q"', "\u00e9t\u00e9"))
        # After the other columns, eval's object for the state as it stands.
        one = run("--library", LIBRARY, "eval", "--temperature", "300", "--composition", "1",
                  "--format", "json")
        self.assertTrue(lines[0].endswith(one.stdout.rstrip("\n")[1:]), lines[0])
        # An infinite viscosity at 0 K, told apart from a NaN.
        self.assertEqual(second["viscosity"], "Infinity")

    def test_an_enthalpy_column_in_place_of_the_temperature(self):
        # The temperature found for each state goes before the properties
        # in CSV (the file's enthalpy as read stays where it was), and is
        # the object's temperature in JSON Lines.
        states = [(3.79685537001191, [0.5, 0.5]), (0.0, [1.0, 0.0]), (1e9, [0.1, 0.9]),
                  (float("nan"), [1.0, 1.0]), (5.0, [0.0, 0.0])]
        text = "id,x2,enthalpy,x1\n" + "".join(
            f"s{k},{x[1]!r},{h!r},{x[0]!r}\n" for k, (h, x) in enumerate(states))
        done = run_states(text)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        lines = done.stdout.splitlines()
        self.assertEqual(lines[0], "id,x2,enthalpy,x1,temperature," + RESULT_KEYS)
        for line, (h, x) in zip(lines[1:], states):
            t = loop_temperature(h, x)
            fields = line.split(",")
            self.assertEqual(repr(float(fields[4])), repr(t), line)
            for got, (key, name) in zip(fields[5:], PROPERTIES):
                self.assertTrue(same_bits(float(got), self.direct.single(name, t, x)), key)
        for line, (h, x) in zip(run_states(text, "--format", "json").stdout.splitlines(), states):
            one = run("--library", LIBRARY, "eval", "--temperature", repr(loop_temperature(h, x)),
                      "--composition", ",".join(map(repr, x)), "--format", "json")
            self.assertEqual(list(json.loads(line))[0], "id")
            self.assertTrue(line.endswith(one.stdout.rstrip("\n")[1:]), line)

    def test_the_golden_table_of_temperatures(self):
        # The answers every host on every platform gives, one file per
        # number of entries.
        for n, table in golden_temperatures.by_count().items():
            text = "enthalpy," + ",".join(f"x{k + 1}" for k in range(n)) + "\n" + "".join(
                ",".join(map(repr, [h, *x])) + "\n" for h, x, _ in table)
            done = run_states(text)
            self.assertEqual((done.returncode, done.stderr), (0, ""))
            lines = done.stdout.splitlines()
            column = lines[0].split(",").index("temperature")
            self.assertEqual(len(lines), len(table) + 1)
            for line, (h, x, want) in zip(lines[1:], table):
                got = float(line.split(",")[column])
                self.assertTrue(math.isnan(got) if want is None else bits(got) == bits(want),
                                f"h {h!r}, x {x}: {got!r}, the table has {want!r}")

    def test_a_single_state_in_csv_is_what_a_file_of_it_gives(self):
        for t, x in [(300.0, [0.5, 0.5]), (0.0, [1.0]), (float("nan"), [0.1, 0.2, 0.3, 0.4])]:
            with self.subTest(t=t, x=x):
                one = run("--library", LIBRARY, "eval", "--temperature", repr(t),
                          "--composition", ",".join(map(repr, x)), "--format", "csv")
                self.assertEqual((one.returncode, one.stderr), (0, ""))
                self.assertEqual(one.stdout, run_states(states_text(len(x), [(t, x)])).stdout)


GOOD = "300,0.5,0.5\n"
GOOD_OUT = ("300,0.5,0.5,113.18149948120117,864.3450828923947,3.79685537001191,"
            "0.000661143995931505\n")
CSV_HEADER = "temperature,x1,x2,average_molecular_weight,density,enthalpy,viscosity\n"
RULE = ("; the header names the columns temperature (or enthalpy) and x1,...,xn (n from 1 "
        "to 4) in any order, beside any others")
HEAD = "temperature,x1,x2\n" + GOOD

# A bad line: (input, the options, the error after "zebprops: standard
# input:"). The lines before it are written first, the exit status is 2.
BAD_LINES = [
    (HEAD + "300,0.5\n", [], "3: field x2: missing (the header has 3 fields)"),
    (HEAD + "\n300\n", [], "4: field x1: missing (the header has 3 fields)"),
    (HEAD + "300,0.5,0.5,1\n", [], "3: field 4: past the header's 3 fields"),
    (HEAD + "300,0.5,0.5,\n", [], "3: field 4: past the header's 3 fields"),
    (HEAD + "300,0.5,0.5" + ",1" * 30000 + "\n", [], "3: field 4: past the header's 3 fields"),
    (HEAD + '300,0.5,0.5,"a",' + '"b",' * 10000 + "\n", [],
     "3: field 4: past the header's 3 fields"),
    (HEAD + "300,abc,0.5\n", [], "3: field x1: 'abc' is not a number"),
    (HEAD + "300,0.5,\n", [], "3: field x2: '' is not a number"),
    (HEAD + " 300,0.5,0.5\n", [], "3: field temperature: ' 300' is not a number"),
    (HEAD + '" 300",0.5,0.5\n', [], "3: field temperature: ' 300' is not a number"),
    (HEAD + "300,0.5,0.5\r\r\n", [], "3: field x2: '0.5\\r' is not a number"),
    (HEAD + "300,0.5\t,0.5\n", [], "3: field x1: '0.5\\t' is not a number"),
    (HEAD + "300,\x00,0.5\n", [], "3: field x1: '\\x00' is not a number"),
    (HEAD + "1e999,0.5,0.5\n", [], "3: field temperature: '1e999' is out of range"),
    (HEAD + "300,-1e-999,0.5\n", [], "3: field x1: '-1e-999' is out of range"),
    (HEAD + "300;0.5;0.5\n", [], "3: field temperature: '300;0.5;0.5' is not a number"),
    # A decimal comma, quoted in a comma file or bare in a ';' one.
    (HEAD + '300,"0,5",0.5\n', [],
     "3: field x1: '0,5' has a decimal comma; numbers are written with a decimal point"),
    (HEAD.replace(",", ";") + "298,15;0.5;0.5\n", ["--separator", ";"],
     "3: field temperature: '298,15' has a decimal comma; numbers are written with a decimal "
     "point"),
    # Quotes: a field that never closes, text after the closing quote, a
    # quoted number over two lines.
    (HEAD + '300,"0.5,0.5\n', [], "3: field x1: no closing quote"),
    (HEAD + '300,"0.5"x,0.5\n', [], "3: field x1: '\"0.5\"x' has text after its closing quote"),
    (HEAD + '300,"0.5\n",0.5\n', [], "3: field x1: '0.5\\n' is not a number"),
]

# A bad header: (input, the options, the error after "zebprops: standard
# input:"). It is refused before any library loads.
BAD_HEADERS = [
    ("", [], "1: no header" + RULE),
    ("\n\n", [], "1: no header" + RULE),
    ("temperature\n300\n", [], "1: the header has no column x1" + RULE),
    ("temperature,x2\n", [], "1: the header has no column x1" + RULE),
    ("temperature,x1,x3\n", [], "1: the header has no column x2" + RULE),
    ("T,x1\n", [], "1: the header has no column temperature (or enthalpy)" + RULE),
    ("300,1\n", [], "1: the header has no column temperature (or enthalpy)" + RULE),
    ("enthalpy,x1,temperature\n", [],
     "1: field 3: 'temperature' beside 'enthalpy' (field 1); the header names one of the two"),
    ("temperature, x1\n", [], "1: the header has no column x1" + RULE),
    ("temperature,x1,x2,x3,x4,x5\n", [],
     "1: field 6: 'x5' is no component of the mixture (x1 to x4)"),
    ("x01,temperature\n", [], "1: field 1: 'x01' is no component of the mixture (x1 to x4)"),
    ("\ntemperature,x1,x1\n", [], "2: field 3: a second column 'x1' (the first is field 2)"),
    ("temperature,x1,temperature\n", [],
     "1: field 3: a second column 'temperature' (the first is field 1)"),
    ('"temperature,x1\n', [], "1: field 1: no closing quote"),
    ("temperature;x1\n", [], "1: the header has no column temperature (or enthalpy)" + RULE),
    (b"\xff\xfet\x00e\x00", [], "1: UTF-16 text; the file must be UTF-8 (or ASCII)"),
    # A column of a name the output gives a result of its own.
    ("temperature,x1,density\n", [],
     "1: field density: the output has a column of this name; rename the column"),
    ("temperature,x1,composition\n", ["--format", "json"],
     "1: field composition: the output has a key of this name; rename the column"),
    ("temperature,x1,molecular_weights\n", ["--format", "json"],
     "1: field molecular_weights: the output has a key of this name; rename the column"),
    ("id,temperature,x1,id\n", ["--format", "json"],
     "1: field id: a second column of this name (the first is field 1); JSON keys must differ"),
    (b"temperature,x1,\xe9t\xe9\n", ["--format", "json"],
     "1: field 3: the name is not UTF-8 text, which JSON needs"),
]


class StatesErrors(unittest.TestCase):
    def test_a_bad_line_stops_the_run_after_the_lines_before_it(self):
        for text, args, error in BAD_LINES:
            with self.subTest(text=text):
                done = run_states(text, *args)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, CSV_HEADER + GOOD_OUT)
                self.assertEqual(done.stderr, f"zebprops: standard input:{error}\n")

    def test_on_one_stream_the_good_lines_come_before_the_error(self):
        # 2>&1: stdout is a pipe the tool buffers, stderr is not buffered;
        # the error must still come after every result before it.
        good = "".join(f"{300 + k},0.5,0.5\n" for k in range(50))
        done = subprocess.run([TOOL, "--library", LIBRARY, "eval", "--states", "-"],
                              input="temperature,x1,x2\n" + good + "300,x,0.5\n",
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              env=WITHOUT_VARIABLE, timeout=60)
        self.assertEqual(done.returncode, 2)
        lines = done.stdout.splitlines()
        self.assertEqual(len(lines), 1 + 50 + 1)
        self.assertTrue(all(line[0].isdigit() for line in lines[1:-1]), lines)
        self.assertEqual(lines[-1], "zebprops: standard input:52: field x1: 'x' is not a number")

    def test_bytes_in_an_error_are_shown_unmistakably(self):
        # Each field's bytes and how the error shows them: control bytes,
        # DEL, a C1 control (ESC [ and CSI can drive a terminal), bytes that
        # are not UTF-8 and a backslash, escaped; UTF-8 text as it is. Each
        # range of controls is shown at both its ends and the text beside
        # them: \x1f and space, ~ and DEL, U+0080, U+009F and U+00A0.
        cases = [
            (b"\x00", "'\\x00'"), (b"\x01", "'\\x01'"), (b"\x1b[31m", "'\\x1b[31m'"),
            (b"\x1f", "'\\x1f'"), (b"a b", "'a b'"), (b"~", "'~'"),
            (b"\xc2\x80", "'\\xc2\\x80'"), (b"\xc2\x9f", "'\\xc2\\x9f'"),
            (b"\xc2\xa0", "'\u00a0'"),
            (b"\x7f", "'\\x7f'"), (b"0.5\t", "'0.5\\t'"), (b"0.5\x0b", "'0.5\\x0b'"),
            (b'"0.5\n"', "'0.5\\n'"), (b'"0.5\r"', "'0.5\\r'"), (b"a\\x00", "'a\\\\x00'"),
            (b"\xc2\x9b1m", "'\\xc2\\x9b1m'"), (b"\xff", "'\\xff'"), (b"\xe9", "'\\xe9'"),
            (b"\xed\xa0\x80", "'\\xed\\xa0\\x80'"), (b"\xc3\xa9", "'\u00e9'"),
            (b"\xf0\x9f\x99\x82", "'\U0001f642'"), (b"\xf0\x9f", "'\\xf0\\x9f'"),
        ]
        for field, shown in cases:
            with self.subTest(field=field):
                done = run_states(b"temperature,x1\n300," + field + b"\n")
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr,
                                 f"zebprops: standard input:2: field x1: {shown} is not a number\n")

    def test_the_lines_inside_quotes_are_counted(self):
        done = run_states('note,temperature,x1\n"a\nb\r\nc",300,1\n\nd,x,1\n')
        self.assertEqual(done.returncode, 2)
        self.assertEqual(len(done.stdout.splitlines(keepends=True)), 2 + 2)  # header, a, b, c
        self.assertEqual(done.stderr,
                         "zebprops: standard input:6: field temperature: 'x' is not a number\n")

    def test_a_field_json_cannot_hold_stops_the_run_there(self):
        done = run_states(b"temperature,x1,id\n300,1,a\n300,1,\xff\n", "--format", "json")
        self.assertEqual(done.returncode, 2)
        self.assertEqual(len(done.stdout.splitlines()), 1)
        self.assertEqual(done.stderr,
                         "zebprops: standard input:3: field id: not UTF-8 text, which JSON needs\n")

    def test_a_bad_header_is_refused_before_the_library_loads(self):
        for text, args, error in BAD_HEADERS:
            with self.subTest(text=text):
                done = run_states(text, *args, library="/nonexistent")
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
            (["--enthalpy", "3"], "option --enthalpy cannot be used with --states"),
            (["--composition", "1"], "option --composition cannot be used with --states"),
            (["--states", "-"], "option --states given more than once"),
            (["--separator", "|"], "unknown separator '|' (',', ';' or tab)"),
            (["--separator", ";", "--separator", ";"], "option --separator given more than once"),
        ]
        for args, error in cases:
            with self.subTest(args=args):
                done = run("--library", "/nonexistent", "eval", "--states", "-", *args)
                self.assertEqual((done.returncode, done.stdout), (2, ""))
                self.assertEqual(done.stderr, f"zebprops: {error}\n")
        for args, error in [
            (["sweep", "--states", "-", "--temperature", "1:2:1", "--composition", "1"],
             "option --states is for eval only"),
            (["sweep", "--separator", ";", "--temperature", "1:2:1", "--composition", "1"],
             "option --separator is for eval --states only"),
            (["eval", "--separator", ";", "--temperature", "300", "--composition", "1"],
             "option --separator is for eval --states only"),
        ]:
            with self.subTest(args=args):
                done = run(*args)
                self.assertEqual((done.returncode, done.stderr), (2, f"zebprops: {error}\n"))


if __name__ == "__main__":
    unittest.main()
