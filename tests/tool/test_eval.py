"""The host tool as a user meets it: its command line (version, help,
unknown options), eval's output as a table and as JSON with values
bit-identical to direct calls of the library and its exact printed text,
and its errors."""

import ctypes
import json
import math
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from direct_calls import DirectCalls
from library_under_test import LIBRARY
from library_files import LINUX_LIBRARY


# The tool and the library under test, named by CTest. The tool chooses a
# library by $ZEBPROPS_LIBRARY too, so run() never passes on a value the
# user may have exported; the tests that are about the variable set it.
TOOL = os.environ["ZEBPROPS_TOOL"]
# The version the build was configured with, project()'s.
VERSION = os.environ["ZEBPROPS_VERSION"]
WITHOUT_VARIABLE = {k: v for k, v in os.environ.items() if k != "ZEBPROPS_LIBRARY"}


def run(*args, env=None):
    return subprocess.run([TOOL, *args], capture_output=True, text=True,
                          env=WITHOUT_VARIABLE if env is None else env,
                          timeout=60)


EVAL_ONE = ["eval", "--temperature", "300", "--composition", "1"]


class CommandLine(unittest.TestCase):
    """What the tool answers before it loads anything."""

    def answer(self, *args):
        done = run(*args)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, "")
        return done.stdout

    def test_version(self):
        for args in [["--version"], ["--library", "/nonexistent", "--version"],
                     EVAL_ONE + ["--version"]]:
            with self.subTest(args=args):
                self.assertEqual(self.answer(*args), f"zebprops {VERSION}\n")

    def test_help_is_the_usage_on_stdout(self):
        for args in [["--help"], ["-h"], ["help"], ["eval", "--help"], ["sweep", "-h"],
                     # Help answers whatever else is wrong on the line.
                     ["--library", "/nonexistent", "eval", "--temperature", "x", "--help"]]:
            with self.subTest(args=args):
                usage = self.answer(*args)
                self.assertTrue(usage.startswith("usage: zebprops "), usage)
                for names in ["eval", "sweep", "--library PATH", "--format csv|json",
                              "--format table|csv|json", "--separator ,|;|tab", "--version",
                              "--help | -h | help"]:
                    self.assertIn(names, usage)

    def test_help_and_version_are_the_same_from_either_spelling(self):
        self.assertEqual(self.answer("--help"), self.answer("help"))
        self.assertEqual(self.answer("--help"), self.answer("-h"))


class EvalJson(unittest.TestCase):
    direct = DirectCalls(LIBRARY)

    def check_state(self, temperature, composition):
        text = ",".join(repr(x) for x in composition)
        done = run("--library", LIBRARY, "eval", "--temperature", repr(temperature),
                   "--composition", text, "--format", "json")
        self.assertEqual(done.returncode, 0, done.stderr)
        out = json.loads(done.stdout)
        self.assertEqual(set(out), {"temperature", "composition", "average_molecular_weight",
                                    "molecular_weights", "density", "enthalpy", "viscosity"})
        self.assertEqual(float(out["temperature"]).hex(), float(temperature).hex())
        self.assertEqual([float(x).hex() for x in out["composition"]],
                         [float(x).hex() for x in composition])
        for key, name in [("average_molecular_weight", "QV72NL_ZEBAVMOLW"),
                          ("density", "QV72NL_ZEBDMASS"), ("enthalpy", "QV72NL_ZEBENTH"),
                          ("viscosity", "QV72NL_ZEBVISC")]:
            want = self.direct.single(name, temperature, composition)
            got = out[key]
            if want != want or abs(want) == float("inf"):
                # JSON has no such numbers: a string that float() reads back.
                self.assertIsInstance(got, str, key)
                self.assertEqual(repr(float(got)), repr(want), key)
            else:
                self.assertEqual(float(got).hex(), want.hex(), key)
        self.assertEqual([float(x).hex() for x in out["molecular_weights"]],
                         [x.hex() for x in self.direct.molecular_weights(len(composition))])

    def test_values_are_the_library_bits(self):
        for temperature, composition in [
            (298.15, [0.25, 0.25, 0.25, 0.25]),
            (350.5, [0.1, 0.2, 0.3, 0.4]),
            (264.2200012207031, [1.0]),
            (1e-3, [3.0, 1.0]),
            (1999.9, [1e-300, 2.5, 7.0]),
            (310.0, [0.0, 0.0, 0.0, 0.0]),
        ]:
            with self.subTest(temperature=temperature, composition=composition):
                self.check_state(temperature, composition)

    def test_non_finite_values_are_told_apart(self):
        # NaN, an infinity and its negative each have a string of their own,
        # as every JSON reader takes them: at 0 K the viscosity is infinite,
        # at NaN K NaN, and an entry of -inf makes it -inf.
        for temperature, composition, key, form in [
                ("300", "0,0,0,0", "average_molecular_weight", "NaN"),  # 0/0
                ("0", "1", "viscosity", "Infinity"), ("nan", "1", "viscosity", "NaN"),
                ("300", "-inf", "viscosity", "-Infinity"), ("300", "-inf", "composition", ["-Infinity"])]:
            with self.subTest(temperature=temperature, key=key):
                done = run("--library", LIBRARY, "eval", "--temperature", temperature,
                           "--composition", composition, "--format", "json")
                self.assertEqual(json.loads(done.stdout)[key], form)

    def test_negative_zero_keeps_its_sign(self):
        # At the reference temperature a negative entry gives an enthalpy of -0.
        done = run("--library", LIBRARY, "eval", "--temperature", "273.1499938964844",
                   "--composition", "-1", "--format", "json")
        out = json.loads(done.stdout)
        self.assertIsInstance(out["enthalpy"], float)
        self.assertEqual(out["enthalpy"].hex(), "-0x0.0p+0")

    def test_default_library_is_the_one_beside_the_tool(self):
        done = run("eval", "--temperature", "300", "--composition", "1", "--format", "json")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(json.loads(done.stdout)["average_molecular_weight"],
                         106.16799926757812)


def loop_temperature(h, composition):
    """The temperature the search beside the array loop gives for h, on the
    library under test's QV72NL_ZEBENTH: the answer the tool must give."""
    direct = DirectCalls(LIBRARY)
    loop = ctypes.CDLL(os.environ["ZEBPROPS_ARRAYS_LIBRARY"])
    search = loop.zebprops_arrays_temperature_from_enthalpy
    search.restype = ctypes.c_double
    search.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.POINTER(ctypes.c_double),
                       ctypes.c_int64]
    x = (ctypes.c_double * len(composition))(*composition)
    return search(ctypes.cast(direct.lib.QV72NL_ZEBENTH, ctypes.c_void_p), h, x, len(composition))


# (h, composition): round trips, the domain's ends, beyond them, and
# refusals (NaN h, all-zero and negative compositions).
BY_ENTHALPY = [
    (3.79685537001191, [0.5, 0.5]),  # ENTH(300 K)
    (0.0, [1.0]), (-0.0, [0.1, 0.2, 0.3, 0.4]),  # t_ref
    (1e9, [0.25] * 4), (-1e9, [1.0, 2.0]), (float("inf"), [1.0]),
    (12.345, [0.0, 0.0, 1.0]), (float("nan"), [1.0]), (1.0, [0.0, 0.0]), (1.0, [1.0, -1.0]),
]


class EvalByEnthalpy(unittest.TestCase):
    """eval --enthalpy H: the temperature the contract gives, then every
    property at it, exactly as eval --temperature at that temperature."""

    def test_the_temperature_found_and_the_state_there(self):
        for h, x in BY_ENTHALPY:
            with self.subTest(h=h, x=x):
                want = loop_temperature(h, x)
                composition = ",".join(map(repr, x))
                args = ["--library", LIBRARY, "eval", "--composition", composition]
                for form in ("json", "table", "csv"):
                    got = run(*args, "--enthalpy", repr(h), "--format", form)
                    at = run(*args, "--temperature", repr(want), "--format", form)
                    self.assertEqual((got.returncode, got.stderr), (0, ""))
                    if form != "csv":
                        self.assertEqual(got.stdout, at.stdout, form)
                        continue
                    # As eval --states writes a file of that one state: the
                    # enthalpy as read, then the temperature found.
                    header, line = got.stdout.splitlines()
                    at_header, at_line = at.stdout.splitlines()
                    self.assertEqual(header, at_header.replace("temperature,", "enthalpy,", 1)
                                     .replace(",average", ",temperature,average", 1))
                    fields = line.split(",")
                    self.assertEqual(repr(float(fields[0])), repr(h))
                    self.assertEqual(fields[len(x) + 1], at_line.split(",")[0])
                    self.assertEqual(fields[len(x) + 2:], at_line.split(",")[len(x) + 1:])
                found = json.loads(run(*args, "--enthalpy", repr(h), "--format",
                                       "json").stdout)["temperature"]
                self.assertEqual(repr(float(found)), repr(want))
                if not math.isnan(want):
                    self.assertTrue(200.0 <= float(found) <= 2000.0)

    def test_refusals(self):
        good = ["--library", LIBRARY, "eval", "--composition", "1"]
        for args, error in [
                (good + ["--enthalpy", "3", "--temperature", "300"],
                 "options --temperature and --enthalpy cannot be used together"),
                (good + ["--enthalpy", "abc"], "enthalpy 'abc' is not a number"),
                (good + ["--enthalpy", "1e400"], "enthalpy '1e400' is out of range"),
                (good + ["--enthalpy", "3", "--enthalpy", "4"],
                 "option --enthalpy given more than once"),
                (["sweep", "--enthalpy", "3", "--temperature", "1:2:1", "--composition", "1"],
                 "option --enthalpy is for eval only")]:
            with self.subTest(args=args):
                done = run(*args)
                self.assertEqual((done.returncode, done.stdout, done.stderr),
                                 (2, "", f"zebprops: {error}\n"))


class EvalTable(unittest.TestCase):
    def test_table_is_the_default_and_text_its_other_name(self):
        args = ["--library", LIBRARY] + EVAL_ONE
        default = run(*args)
        self.assertEqual(default.returncode, 0, default.stderr)
        for name in ["table", "text"]:
            with self.subTest(format=name):
                done = run(*args, "--format", name)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout, default.stdout)

    def test_aligned_table_with_units(self):
        done = run("--library", LIBRARY, "eval", "--temperature", "300",
                   "--composition", "0,1,0,0")
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        rows = {line.split()[0]: line.split()[1:] for line in lines}
        self.assertEqual(rows["average_molecular_weight"], ["120.19499969482422", "kg/kmol"])
        self.assertEqual(rows["density"], ["862", "kg/m³"])
        self.assertEqual(rows["molecular_weight_2"], ["120.19499969482422", "kg/kmol"])
        self.assertEqual(rows["enthalpy"][1], "kJ/mol")
        self.assertEqual(rows["viscosity"][1], "Pa·s")
        # Columns line up: every value starts at the same offset.
        starts = {line.index(line.split()[1], len(line.split()[0])) for line in lines}
        self.assertEqual(len(starts), 1, done.stdout)

    def test_non_finite_values_print_as_nan_and_inf(self):
        done = run("--library", LIBRARY, "eval", "--temperature", "0",
                   "--composition", "0,0,0,0")
        rows = {line.split()[0]: line.split()[1] for line in done.stdout.splitlines()}
        self.assertEqual(rows["average_molecular_weight"], "nan")
        self.assertEqual(rows["viscosity"], "nan")
        done = run("--library", LIBRARY, "eval", "--temperature", "0", "--composition", "1")
        rows = {line.split()[0]: line.split()[1] for line in done.stdout.splitlines()}
        self.assertEqual(rows["viscosity"], "inf")


# What eval prints, whole and exactly, for states chosen for their text:
# decimals such as 298.15 and 0.1 that 17 digits would spoil
# (298.14999999999998), 1e-300, values whose shortest form needs all 17
# digits (108.97339935302735), a negative zero given (-0) and one the
# library returns (the enthalpy at the reference temperature), NaN given and
# NaN returned (0/0).
PRINTED = [
    (["--temperature", "298.15", "--composition", "0.1,0.2,0.3,0.4"], """\
property                  value                  unit
temperature               298.15                 K
composition_1             0.1                    -
composition_2             0.2                    -
composition_3             0.3                    -
composition_4             0.4                    -
average_molecular_weight  108.97339935302735     kg/kmol
molecular_weight_1        106.16799926757812     kg/kmol
molecular_weight_2        120.19499969482422     kg/kmol
molecular_weight_3        106.16799926757812     kg/kmol
molecular_weight_4        106.16799926757812     kg/kmol
density                   862.68197927135        kg/m³
enthalpy                  3.2769954812098216     kJ/mol
viscosity                 0.0006187357817917062  Pa·s
"""),
    (["--temperature", "298.15", "--composition", "0.1,0.2,0.3,0.4", "--format", "json"],
     '{"temperature": 298.15, "composition": [0.1, 0.2, 0.3, 0.4], '
     '"average_molecular_weight": 108.97339935302735, "molecular_weights": '
     '[106.16799926757812, 120.19499969482422, 106.16799926757812, 106.16799926757812], '
     '"density": 862.68197927135, "enthalpy": 3.2769954812098216, '
     '"viscosity": 0.0006187357817917062}\n'),
    (["--temperature", "1e-300", "--composition", "1e-300,3"], """\
property                  value               unit
temperature               1e-300              K
composition_1             1e-300              -
composition_2             3                   -
average_molecular_weight  120.19499969482422  kg/kmol
molecular_weight_1        106.16799926757812  kg/kmol
molecular_weight_2        120.19499969482422  kg/kmol
density                   862                 kg/m³
enthalpy                  32.25682777882693   kJ/mol
viscosity                 inf                 Pa·s
"""),
    (["--temperature", "1e-300", "--composition", "1e-300,3", "--format", "json"],
     '{"temperature": 1e-300, "composition": [1e-300, 3], '
     '"average_molecular_weight": 120.19499969482422, "molecular_weights": '
     '[106.16799926757812, 120.19499969482422], "density": 862, '
     '"enthalpy": 32.25682777882693, "viscosity": "Infinity"}\n'),
    (["--temperature", "-0", "--composition", "-0,1"], """\
property                  value               unit
temperature               -0                  K
composition_1             -0                  -
composition_2             1                   -
average_molecular_weight  120.19499969482422  kg/kmol
molecular_weight_1        106.16799926757812  kg/kmol
molecular_weight_2        120.19499969482422  kg/kmol
density                   862                 kg/m³
enthalpy                  10.752275926275644  kJ/mol
viscosity                 0                   Pa·s
"""),
    (["--temperature", "-0", "--composition", "-0,1", "--format", "json"],
     '{"temperature": -0.0, "composition": [-0.0, 1], '
     '"average_molecular_weight": 120.19499969482422, "molecular_weights": '
     '[106.16799926757812, 120.19499969482422], "density": 862, '
     '"enthalpy": 10.752275926275644, "viscosity": 0}\n'),
    (["--temperature", "273.1499938964844", "--composition", "-1"], """\
property                  value                   unit
temperature               273.1499938964844       K
composition_1             -1                      -
average_molecular_weight  106.16799926757812      kg/kmol
molecular_weight_1        106.16799926757812      kg/kmol
density                   867                     kg/m³
enthalpy                  -0                      kJ/mol
viscosity                 -0.0008739704333696742  Pa·s
"""),
    (["--temperature", "273.1499938964844", "--composition", "-1", "--format", "json"],
     '{"temperature": 273.1499938964844, "composition": [-1], '
     '"average_molecular_weight": 106.16799926757812, "molecular_weights": '
     '[106.16799926757812], "density": 867, "enthalpy": -0.0, '
     '"viscosity": -0.0008739704333696742}\n'),
    (["--temperature", "300", "--composition", "0,0,0,0"], """\
property                  value               unit
temperature               300                 K
composition_1             0                   -
composition_2             0                   -
composition_3             0                   -
composition_4             0                   -
average_molecular_weight  nan                 kg/kmol
molecular_weight_1        106.16799926757812  kg/kmol
molecular_weight_2        120.19499969482422  kg/kmol
molecular_weight_3        106.16799926757812  kg/kmol
molecular_weight_4        106.16799926757812  kg/kmol
density                   0                   kg/m³
enthalpy                  0                   kJ/mol
viscosity                 0                   Pa·s
"""),
    (["--temperature", "300", "--composition", "0,0,0,0", "--format", "json"],
     '{"temperature": 300, "composition": [0, 0, 0, 0], "average_molecular_weight": "NaN", '
     '"molecular_weights": [106.16799926757812, 120.19499969482422, 106.16799926757812, '
     '106.16799926757812], "density": 0, "enthalpy": 0, "viscosity": 0}\n'),
    (["--temperature", "nan", "--composition", "1"], """\
property                  value               unit
temperature               nan                 K
composition_1             1                   -
average_molecular_weight  106.16799926757812  kg/kmol
molecular_weight_1        106.16799926757812  kg/kmol
density                   867                 kg/m³
enthalpy                  nan                 kJ/mol
viscosity                 nan                 Pa·s
"""),
    (["--temperature", "nan", "--composition", "1", "--format", "json"],
     '{"temperature": "NaN", "composition": [1], "average_molecular_weight": 106.16799926757812, '
     '"molecular_weights": [106.16799926757812], "density": 867, "enthalpy": "NaN", '
     '"viscosity": "NaN"}\n'),
    (["--temperature", "298.15", "--composition", "0.1,0.2,0.3,0.4", "--format", "csv"],
     "temperature,x1,x2,x3,x4,average_molecular_weight,density,enthalpy,viscosity\n"
     "298.15,0.1,0.2,0.3,0.4,108.97339935302735,862.68197927135,3.2769954812098216,"
     "0.0006187357817917062\n"),
]


class PrintedText(unittest.TestCase):
    maxDiff = None

    def test_every_number_in_its_shortest_form(self):
        for args, text in PRINTED:
            with self.subTest(args=" ".join(args)):
                done = run("--library", LIBRARY, "eval", *args)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stderr, "")
                self.assertEqual(done.stdout, text)


class Errors(unittest.TestCase):
    def check_error(self, args, fragment, env=None):
        done = run(*args, env=env)
        self.assertEqual(done.returncode, 2, done.stdout + done.stderr)
        self.assertEqual(done.stdout, "")
        message = done.stderr.strip()
        self.assertIn(fragment, message)
        self.assertNotIn("\n", message)

    def test_bad_input_is_one_line_and_status_2(self):
        good = ["--library", LIBRARY, "eval", "--temperature", "300"]
        cases = [
            (good + ["--composition", "0.5,abc"], "'abc' is not a number"),
            (good + ["--composition", "1,2,3,4,5"], "5 entries"),
            (good + ["--composition", ""], "no entries"),
            (good + ["--composition", "1,,2"], "is not a number"),
            (["--library", LIBRARY, "eval", "--temperature", "30O", "--composition", "1"],
             "temperature '30O' is not a number"),
            # A decimal beyond the doubles is out of range, not read as infinity or 0.
            (["--library", LIBRARY, "eval", "--temperature", "1e400", "--composition", "1"],
             "temperature '1e400' is out of range"),
            (good + ["--composition", "0.5,-1e400"], "composition entry '-1e400' is out of range"),
            (good + ["--composition", "1e-400"], "composition entry '1e-400' is out of range"),
            (good + ["--composition", "+-1"], "composition entry '+-1' is not a number"),
            (["--library", LIBRARY, "eval", "--composition", "1"], "missing option --temperature"),
            (good, "missing option --composition"),
            (good + ["--composition", "1", "--format", "xml"],
             "unknown format 'xml' (table, csv or json)"),
            (good + ["--composition", "1", "--composition", "1"],
             "--composition given more than once"),
            (good + ["--composition", "1", "--pressure", "1"], "unknown option --pressure"),
            (good + ["--composition"], "--composition needs a value"),
            (["--library", LIBRARY, "frobnicate"], "unknown command 'frobnicate'"),
            (EVAL_ONE + ["extra"], "unexpected argument 'extra'"),
            (["--library", LIBRARY, "--library", LIBRARY] + EVAL_ONE,
             "--library given more than once"),
        ]
        for args, fragment in cases:
            with self.subTest(args=args):
                self.check_error(args, fragment)

    def test_unknown_options_are_named_as_unknown(self):
        # Last on the line, an unknown option is still unknown, not short of a value.
        cases = [
            (["--foo"], "unknown option --foo"),
            (["--foo=1"], "unknown option --foo"),
            (EVAL_ONE + ["--foo"], "unknown option --foo"),
            (["-x"], "unknown option -x"),
            (["sweep", "-v"], "unknown option -v"),
            (["--version=1"], "option --version takes no value"),
            (["--help=yes"], "option --help takes no value"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                done = run(*args)
                self.assertEqual(done.returncode, 2, done.stdout + done.stderr)
                self.assertEqual(done.stdout, "")
                self.assertEqual(done.stderr, f"zebprops: {message}\n")

    def test_library_that_cannot_be_loaded(self):
        self.check_error(["--library", "/nonexistent/" + LINUX_LIBRARY, "eval",
                          "--temperature", "300", "--composition", "1"],
                         f"cannot load library /nonexistent/{LINUX_LIBRARY}")

    def test_library_that_lacks_a_routine(self):
        # A real shared library that is not this one.
        libm = "libm.so.6"
        self.check_error(["--library", libm, "eval", "--temperature", "300",
                          "--composition", "1"], "lacks routine QV72NL_ZEBAVMOLW")

    def test_no_library_beside_a_copied_tool_names_each_place_once(self):
        # bin/ in a prefix of its own: the places searched are bin/ and the
        # library directory beside it, which under the default layout is
        # both bin/../lib and bin/<relative libdir>.
        with tempfile.TemporaryDirectory() as tmp:
            prefix = os.path.realpath(tmp)
            os.mkdir(os.path.join(prefix, "bin"))
            lone = os.path.join(prefix, "bin", "zebprops")
            shutil.copy(TOOL, lone)
            done = subprocess.run([lone, *EVAL_ONE], capture_output=True, text=True,
                                  env=WITHOUT_VARIABLE, timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stdout, "")
        found = re.fullmatch(r"zebprops: cannot find the zebprops library \(tried (.*), then "
                             r"the system loader's search for libzebprops\.so\.1\); "
                             r"give its path with --library or \$ZEBPROPS_LIBRARY\n",
                             done.stderr)
        self.assertIsNotNone(found, done.stderr)
        places = found.group(1).split(", ")
        self.assertEqual(len(places), len(set(places)), places)
        for place in places:
            self.assertEqual(os.path.normpath(place), place)
            self.assertTrue(place.startswith(prefix + os.sep), place)
            self.assertEqual(os.path.basename(place), LINUX_LIBRARY)
        self.assertEqual(places[0], os.path.join(prefix, "bin", LINUX_LIBRARY))
        self.assertIn(os.path.join(prefix, "lib", LINUX_LIBRARY), places)

    def test_library_choice_follows_the_rule(self):
        # --library, then $ZEBPROPS_LIBRARY, then beside the tool, then the
        # system loader's search. The tool in the build tree has the library
        # beside it; a lone copy has none, so only the later steps can find it.
        library_dir = os.path.dirname(LIBRARY)
        missing = "/nonexistent/" + LINUX_LIBRARY
        with tempfile.TemporaryDirectory() as tmp:
            lone = os.path.join(tmp, "zebprops")
            shutil.copy(TOOL, lone)
            cases = [
                # (tool, --library, $ZEBPROPS_LIBRARY, LD_LIBRARY_PATH, error or None)
                (TOOL, LIBRARY, missing, None, None),
                (TOOL, None, missing, None, f"cannot load library {missing}: "),
                (lone, None, LIBRARY, None, None),
                (TOOL, None, "", None, None),
                (lone, None, None, library_dir, None),
                (lone, missing, LIBRARY, None, f"cannot load library {missing}: "),
            ]
            for tool, option, variable, loader_path, error in cases:
                with self.subTest(tool=tool, option=option, variable=variable,
                                  loader_path=loader_path):
                    env = dict(WITHOUT_VARIABLE)
                    env.pop("LD_LIBRARY_PATH", None)
                    if variable is not None:
                        env["ZEBPROPS_LIBRARY"] = variable
                    if loader_path is not None:
                        env["LD_LIBRARY_PATH"] = loader_path
                    args = (["--library", option] if option else []) + EVAL_ONE
                    done = subprocess.run([tool, *args, "--format", "json"],
                                          capture_output=True, text=True, env=env,
                                          timeout=60)
                    if error is None:
                        self.assertEqual(done.returncode, 0, done.stderr)
                        self.assertEqual(json.loads(done.stdout)["density"], 867.0)
                    else:
                        self.assertEqual(done.returncode, 2)
                        self.assertIn(error, done.stderr)
                        self.assertEqual(done.stderr.endswith(" (from $ZEBPROPS_LIBRARY)\n"),
                                         option is None, done.stderr)

    def test_no_command_prints_usage(self):
        done = run()
        self.assertEqual(done.returncode, 2)
        self.assertIn("usage:", done.stderr)


if __name__ == "__main__":
    unittest.main()
