"""The zebprops Python package with nothing but the standard library: values
bit-identical to direct calls, for temperatures of every real kind,
compositions and temperatures refused before any call, where load() looks,
and the plot command's errors."""

import ctypes
import decimal
import fractions
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

import zebprops
import zebprops.loader
from zebprops.temperatures import parse_range

from direct_calls import DirectCalls, bits

from library_under_test import LIBRARY
from library_files import LINUX_LIBRARY, LINUX_LOOP
PACKAGE_DIR = os.path.dirname(os.path.abspath(zebprops.__file__))
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(PACKAGE_DIR)))
nan, inf = math.nan, math.inf

STATES = [
    (298.15, [0.25, 0.25, 0.25, 0.25]),
    (350.5, [0.1, 0.2, 0.3, 0.4]),
    (264.2200012207031, [1.0]),
    (1e-3, [3.0, 1.0]),
    (1999.9, [1e-300, 2.5, 7.0]),
    (310.0, [0.0, 0.0, 0.0, 0.0]),   # 0/0 in the average molecular weight
    (0.0, [1.0, 2.0, 3.0, 4.0]),     # infinite viscosity
    (nan, [1.0]),
    (300.0, [1e308, 1e308]),         # a total that overflows
    (250.0, [-0.0, 1, 0, 2]),        # integers are entries too
]


def python_env(**extra):
    env = {k: v for k, v in os.environ.items() if k != "ZEBPROPS_LIBRARY"}
    env.update(extra)
    return env


class Values(unittest.TestCase):
    lib = zebprops.load(LIBRARY)
    direct = DirectCalls(LIBRARY)

    def test_every_value_is_the_library_bits(self):
        for temperature, x in STATES:
            with self.subTest(temperature=temperature, x=x):
                self.assertEqual(bits(self.lib.average_molecular_weight(x)),
                                 bits(self.direct.average_molecular_weight(x)))
                self.assertEqual(bits(self.lib.density(x)), bits(self.direct.density(x)))
                self.assertEqual(bits(self.lib.enthalpy(temperature, x)),
                                 bits(self.direct.enthalpy(temperature, x)))
                self.assertEqual(bits(self.lib.viscosity(temperature, x)),
                                 bits(self.direct.viscosity(temperature, x)))

    def test_a_sequence_of_temperatures_gives_a_list(self):
        x = (0.1, 0.2, 0.3, 0.4)
        temperatures = [250.0, 298.15, 0.0, nan, 450]
        for method in ("enthalpy", "viscosity"):
            for given in (temperatures, tuple(temperatures), iter(temperatures)):
                with self.subTest(method=method, given=type(given).__name__):
                    got = getattr(self.lib, method)(given, x)
                    self.assertIsInstance(got, list)
                    self.assertEqual([bits(v) for v in got],
                                     [bits(getattr(self.direct, method)(t, x))
                                      for t in temperatures])
        self.assertEqual(self.lib.viscosity([], x), [])

    def test_molecular_weights(self):
        for n in range(1, 5):
            with self.subTest(n=n):
                self.assertEqual([bits(v) for v in self.lib.molecular_weights(n)],
                                 [bits(v) for v in self.direct.molecular_weights(n)])
        self.assertEqual(self.lib.molecular_weights(), self.lib.molecular_weights(4))
        self.assertEqual(self.lib.molecular_weights()[1], 120.19499969482422)


class ScalarTemperatures(unittest.TestCase):
    """A single temperature of any real kind gives a float: the library's
    value at the binary64 that float() makes of it, written here as a
    literal."""
    lib = zebprops.load(LIBRARY)
    direct = DirectCalls(LIBRARY)

    CASES = [
        (300, 300.0),
        (0, 0.0),                                           # infinite viscosity
        (-40, -40.0),
        (2 ** 53 + 1, 9007199254740992.0),                  # rounded once, to even
        (fractions.Fraction(29815, 100), 298.15),
        (fractions.Fraction(1, 3), 0.3333333333333333),
        (298.15, 298.15),
    ]

    def test_each_kind_is_the_library_value_at_its_float(self):
        for x in ([0.1, 0.2, 0.3, 0.4], [1.0]):
            for given, temperature in self.CASES:
                for method in ("enthalpy", "viscosity"):
                    with self.subTest(given=given, method=method, x=x):
                        got = getattr(self.lib, method)(given, x)
                        self.assertIs(type(got), float)
                        self.assertEqual(bits(got),
                                         bits(getattr(self.direct, method)(temperature, x)))


class RecordingLibrary:
    """Stands in for the shared library and records every routine called."""

    def __init__(self):
        self.calls = []

    def __getattr__(self, name):
        if not name.startswith("QV72NL_"):
            raise AttributeError(name)
        calls = self.calls

        def routine(*args):
            calls.append(name)

        setattr(self, name, routine)
        return routine


class RefusedBeforeAnyCall(unittest.TestCase):
    def setUp(self):
        self.cdll = RecordingLibrary()
        self.lib = zebprops.Library(self.cdll, "recording")

    def uses(self, x):
        return [lambda: self.lib.average_molecular_weight(x), lambda: self.lib.density(x),
                lambda: self.lib.enthalpy(300.0, x), lambda: self.lib.viscosity(300.0, x),
                lambda: self.lib.viscosity([250.0, 300.0], x)]

    def test_compositions_of_no_or_more_than_four_entries(self):
        for x in ([], (), [0.2] * 5, range(7)):
            for use in self.uses(x):
                with self.subTest(x=x):
                    with self.assertRaisesRegex(ValueError, "^zebprops: x has .* entries; "
                                                            ".* so give one to 4$"):
                        use()
        self.assertEqual(self.cdll.calls, [])

    def test_compositions_that_are_not_sequences_of_numbers(self):
        for x, message in [("0.5", "x must be a sequence of one to four numbers, not str"),
                           (0.5, "x must be a sequence of one to four numbers, not float"),
                           (None, "x must be a sequence of one to four numbers, not NoneType"),
                           (["a"], "x[0] is str, not a real number"),
                           ((1.0, 2.0, None), "x[2] is NoneType, not a real number")]:
            for use in self.uses(x):
                with self.subTest(x=x):
                    with self.assertRaisesRegex(TypeError, "^zebprops: " + re.escape(message)):
                        use()
        self.assertEqual(self.cdll.calls, [])

    def test_temperatures_that_are_not_real_numbers(self):
        for given, error, message in [
                (True, TypeError, "zebprops: T must be a real number, not bool"),
                (False, TypeError, "zebprops: T must be a real number, not bool"),
                (300j, TypeError, "zebprops: T must be a real number, not complex"),
                (decimal.Decimal("298.15"), TypeError,
                 "zebprops: T must be a real number, not Decimal"),
                ("300", TypeError, "zebprops: T must be a number or a sequence of numbers, "
                                   "not str"),
                (None, TypeError, "zebprops: T must be a number or a sequence of numbers, "
                                  "not NoneType"),
                ([250.0, 300.0, "310"], TypeError, "zebprops: T[2] is str, not a real number"),
                (10 ** 400, OverflowError, ""),  # float() refuses it
                (fractions.Fraction(10 ** 400, 3), OverflowError, "")]:
            for method in (self.lib.enthalpy, self.lib.viscosity):
                with self.subTest(given=repr(given)[:40], method=method.__name__):
                    with self.assertRaisesRegex(error, "^" + re.escape(message)):
                        method(given, [1.0])
        self.assertEqual(self.cdll.calls, [])

    def test_molecular_weight_counts(self):
        for n in (0, 5, -1):
            with self.subTest(n=n):
                with self.assertRaisesRegex(ValueError, f"^zebprops: n is {n}; the mixture has "
                                                        "components 1 to 4$"):
                    self.lib.molecular_weights(n)
        with self.assertRaisesRegex(TypeError, "^zebprops: n must be an integer, not float$"):
            self.lib.molecular_weights(2.0)
        self.assertEqual(self.cdll.calls, [])

    def test_a_good_call_does_reach_the_library(self):
        self.lib.viscosity(250.0, [1.0])
        self.assertEqual(self.cdll.calls, ["QV72NL_ZEBVISC"])


class Load(unittest.TestCase):
    def test_explicit_path_and_environment(self):
        self.assertEqual(zebprops.load(LIBRARY).path, LIBRARY)
        with mock.patch.dict(os.environ, {"ZEBPROPS_LIBRARY": LIBRARY}):
            self.assertEqual(zebprops.load().path, LIBRARY)

    def test_a_path_that_does_not_load_is_named(self):
        with self.assertRaisesRegex(OSError, r"^zebprops: cannot load the library "
                                             r"/nonexistent/x.so \(argument path\): "):
            zebprops.load("/nonexistent/x.so")
        with mock.patch.dict(os.environ, {"ZEBPROPS_LIBRARY": "/nonexistent/y.so"}):
            with self.assertRaisesRegex(OSError, r"^zebprops: cannot load the library "
                                                 r"/nonexistent/y.so \(from \$ZEBPROPS_LIBRARY\)"):
                zebprops.load()

    def test_a_library_that_is_not_this_one(self):
        with self.assertRaisesRegex(OSError, "^zebprops: .*libm.so.6 is not the zebprops library: "
                                             "it lacks routine QV72NL_ZEBAVMOLW$"):
            zebprops.load("libm.so.6")

    def test_from_this_source_checkout_build_tree(self):
        done = subprocess.run(
            [sys.executable, "-c", "import zebprops; print(zebprops.load().path)"],
            capture_output=True, text=True, env=python_env(), timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        found = done.stdout.strip()
        self.assertTrue(found.startswith(os.path.join(SOURCE_DIR, "build") + os.sep), found)


class DefaultSearch(unittest.TestCase):
    """load() without a path, for the package copied into the layouts it
    knows, each built in a temporary directory."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tmp)

    def package_at(self, *parts):
        """The package copied to `parts`, with the module the build writes
        into every package it installs; a checkout's (bindings/python) has
        none of its own, and finds that of its build tree."""
        where = os.path.join(self.tmp, *parts)
        shutil.copytree(PACKAGE_DIR, os.path.join(where, "zebprops"),
                        ignore=shutil.ignore_patterns("__pycache__", "_version.py"))
        if parts[-2:] == ("bindings", "python"):
            module = os.path.join(self.tmp, *parts[:-2], "build", "some-preset", "bindings",
                                  "python", "_version.py")
        else:
            module = os.path.join(where, "zebprops", "_version.py")
        os.makedirs(os.path.dirname(module), exist_ok=True)
        shutil.copy(os.environ["ZEBPROPS_VERSION_MODULE"], module)
        return where

    def library_at(self, *parts, content=None):
        where = os.path.join(self.tmp, *parts)
        os.makedirs(os.path.dirname(where), exist_ok=True)
        if content is None:
            shutil.copy(LIBRARY, where)
        else:
            with open(where, "w") as f:
                f.write(content)
        return where

    def load_from(self, python_path):
        script = ("import zebprops\n"
                  "try:\n    print(zebprops.load().path)\n"
                  "except OSError as e:\n    print(e)\n    raise SystemExit(3)\n")
        done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                              env=python_env(PYTHONPATH=python_path), timeout=60)
        return done.returncode, done.stdout.strip()

    def test_a_build_tree_of_the_checkout(self):
        package = self.package_at("src", "bindings", "python")
        library = self.library_at("src", "build", "debug", "lib", LINUX_LIBRARY)
        self.assertEqual(self.load_from(package), (0, library))

    def test_the_default_preset_comes_first(self):
        package = self.package_at("src", "bindings", "python")
        self.library_at("src", "build", "aaa", "lib", LINUX_LIBRARY)
        library = self.library_at("src", "build", "default", "lib", LINUX_LIBRARY)
        self.assertEqual(self.load_from(package), (0, library))

    def test_an_installed_prefix(self):
        # cmake --install's layout, and pip's in a virtual environment.
        for libdir, python in [("lib", "python3"), ("lib64", "python3.11")]:
            with self.subTest(libdir=libdir):
                kind = "dist-packages" if python == "python3" else "site-packages"
                package = self.package_at(libdir, python, kind)
                library = self.library_at(libdir, LINUX_LIBRARY)
                self.assertEqual(self.load_from(package), (0, library))

    def test_a_copy_in_the_package(self):
        package = self.package_at("anywhere")
        library = self.library_at("anywhere", "zebprops", LINUX_LIBRARY)
        self.assertEqual(self.load_from(package), (0, library))

    def test_a_file_that_does_not_load_is_passed_over(self):
        package = self.package_at("src", "bindings", "python")
        bad = self.library_at("src", "bindings", "python", "zebprops", LINUX_LIBRARY,
                              content="not a library")
        library = self.library_at("src", "build", "x", "lib", LINUX_LIBRARY)
        self.assertEqual(self.load_from(package), (0, library))
        os.remove(library)
        status, message = self.load_from(package)
        self.assertEqual(status, 3)
        self.assertIn(bad + " (", message)

    def test_a_library_loaded_by_path_finds_the_loop_beside_it(self):
        # Neither in a build tree nor in a wheel: a folder of the user's.
        package = self.package_at("anywhere")
        library = self.library_at("elsewhere", LINUX_LIBRARY)
        loop = shutil.copy(os.environ["ZEBPROPS_ARRAYS_LIBRARY"],
                           os.path.join(os.path.dirname(library), LINUX_LOOP))
        script = ("import sys, zebprops\nlib = zebprops.load(sys.argv[1])\n"
                  "print(lib._loop and lib._loop.path)\n"
                  "print(*(v.hex() for v in lib.viscosity([300.0, 310.0], [1.0, 2.0])))\n")
        done = subprocess.run([sys.executable, "-c", script, library], capture_output=True,
                              text=True, env=python_env(PYTHONPATH=package), timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        direct = DirectCalls(LIBRARY)
        self.assertEqual(done.stdout.splitlines(), [
            loop, " ".join(direct.viscosity(t, [1.0, 2.0]).hex() for t in (300.0, 310.0))])

    def test_the_system_loader_finds_one_on_ld_library_path(self):
        # A venv or a checkout without a build, and a library the user put on
        # the loader's search path: load() asks the loader by SONAME.
        package = self.package_at("anywhere")
        library = self.library_at("libs", LINUX_LIBRARY)
        script = ("import zebprops\nlib = zebprops.load()\n"
                  "print(lib.path, lib.density([1.0, 2.0]).hex())\n")
        done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                              env=python_env(PYTHONPATH=package,
                                             LD_LIBRARY_PATH=os.path.dirname(library)),
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.split(),
                         [LINUX_LIBRARY, DirectCalls(LIBRARY).density([1.0, 2.0]).hex()])


class NothingFound(unittest.TestCase):
    """load() in this process with the package placed in a source checkout
    of a temporary directory, and the system loader's search made to fail,
    so that no library installed on this machine can answer."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tmp)
        self.package = os.path.join(self.tmp, "src", "bindings", "python", "zebprops")
        os.makedirs(self.package)
        real_open = zebprops.loader._open

        def open_paths_only(place):
            if os.sep not in place:
                raise OSError(f"{place}: cannot open shared object file")
            return real_open(place)

        for patch in (mock.patch.object(zebprops.loader, "_PACKAGE_DIR", self.package),
                      mock.patch.object(zebprops.loader, "_open", open_paths_only),
                      mock.patch("ctypes.util.find_library", return_value=LINUX_LIBRARY),
                      mock.patch.dict(os.environ, {"ZEBPROPS_LIBRARY": ""})):
            patch.start()
            self.addCleanup(patch.stop)

    def message(self):
        with self.assertRaises(OSError) as raised:
            zebprops.load()
        return str(raised.exception)

    def test_names_each_place_once(self):
        message = self.message()
        self.assertTrue(message.startswith("zebprops: cannot find the library; looked in: "),
                        message)
        build = os.path.join(self.tmp, "src", "build")
        places = [os.path.join(self.package, LINUX_LIBRARY) + " (not there)",
                  os.path.join(build, "default", "lib", LINUX_LIBRARY) + " (not there)",
                  os.path.join(build, "*", "lib", LINUX_LIBRARY) + " (no build tree)",
                  f"the system loader's search for {LINUX_LIBRARY} ("]
        for place in places:
            with self.subTest(place=place):
                self.assertEqual(message.count(place), 1, message)
        self.assertEqual([message.index(place) for place in places],
                         sorted(message.index(place) for place in places))
        self.assertIn("$ZEBPROPS_LIBRARY", message)

    def test_a_build_tree_matched_twice_is_tried_once(self):
        # build/default/lib is both the first build-tree place and a match
        # of build/*/lib.
        broken = os.path.join(self.tmp, "src", "build", "default", "lib", LINUX_LIBRARY)
        os.makedirs(os.path.dirname(broken))
        with open(broken, "w") as f:
            f.write("not a library")
        message = self.message()
        self.assertEqual(message.count(broken + " ("), 1, message)
        self.assertNotIn("no build tree", message)

    def test_the_system_loader_is_asked_by_soname_after_find_library(self):
        self.assertEqual(zebprops.system_names(), [LINUX_LIBRARY])
        with mock.patch("ctypes.util.find_library", return_value="/opt/z/" + LINUX_LIBRARY):
            self.assertEqual(zebprops.system_names(),
                             ["/opt/z/" + LINUX_LIBRARY, LINUX_LIBRARY])
        with mock.patch("ctypes.util.find_library", return_value=None):
            self.assertEqual(zebprops.system_names(), [LINUX_LIBRARY])


class StandardLibraryOnly(unittest.TestCase):
    """Run without site-packages (python -S), where numpy and matplotlib are
    not importable, as on a bare Python."""

    def run_bare(self, *args):
        return subprocess.run([sys.executable, "-S", *args], capture_output=True, text=True,
                              env=os.environ.copy(), timeout=60)

    def test_the_package_needs_neither_numpy_nor_matplotlib(self):
        script = ("import sys, zebprops\n"
                  "lib = zebprops.load()\n"
                  "x = [0.1, 0.2, 0.3, 0.4]\n"
                  "print(lib.average_molecular_weight(x), lib.density(x),\n"
                  "      lib.enthalpy([280.0, 300.0], x), lib.viscosity(300.0, x),\n"
                  "      lib.molecular_weights())\n"
                  "assert 'numpy' not in sys.modules and 'matplotlib' not in sys.modules\n")
        done = self.run_bare("-c", script)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_plot_without_matplotlib_says_so_and_exits_2(self):
        probe = self.run_bare("-c", "import matplotlib")
        self.assertNotEqual(probe.returncode, 0, "matplotlib is importable even without "
                            "site-packages: this test needs a Python where it is not")
        with tempfile.TemporaryDirectory() as tmp:
            output = os.path.join(tmp, "out.png")
            done = self.run_bare("-m", "zebprops", "plot", "--property", "viscosity",
                                 "--temperature", "250:450:5", "--composition", "1", "-o",
                                 output)
            self.assertEqual(done.returncode, 2, done.stderr)
            self.assertIn("plot needs matplotlib", done.stderr)
            self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
            self.assertFalse(os.path.exists(output))


class PlotCommandErrors(unittest.TestCase):
    def test_bad_arguments_exit_2_before_drawing(self):
        good = ["--temperature", "250:450:5", "--composition", "1", "-o", "unused.png"]

        def density(temperature, composition, *rest):
            return ["--property", "density", "--temperature", temperature,
                    "--composition", composition, *rest]

        cases = [
            (["--property", "colour"] + good, "invalid choice: 'colour'"),
            (density("450:250:5", "1", "-o", "x.png"), "argument --temperature: temperature "
             "range '450:250:5': a step of 5 never reaches 250 from 450"),
            (density("250:450:0", "1", "-o", "x.png"),
             "argument --temperature: temperature range '250:450:0': the step is zero"),
            (density("250:450", "1", "-o", "x.png"),
             "argument --temperature: temperature range '250:450' is not FROM:TO:STEP"),
            (density("250:450:5", "1,2,3,4,5", "-o", "x.png"),
             "argument --composition: composition '1,2,3,4,5' has 5 entries"),
            (density("250:450:5", "1,x", "-o", "x.png"),
             "argument --composition: composition entry 'x' is not a number"),
            (density("250:450:5", "1"), "-o/--output"),
        ]
        for args, fragment in cases:
            with self.subTest(args=args):
                done = subprocess.run([sys.executable, "-m", "zebprops", "plot", *args],
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn(fragment, done.stderr)


class TemperatureRanges(unittest.TestCase):
    def test_points_are_from_plus_i_times_step(self):
        # A running sum would give 0.7999999999999999 as the ninth point and
        # stop short of 1.
        self.assertEqual(parse_range("0:1:0.1"), [i * 0.1 for i in range(11)])
        self.assertEqual(parse_range("0:1:0.1")[-1], 1.0)
        self.assertEqual(parse_range("250:452:5")[-1], 450.0)
        self.assertEqual(parse_range("450:250:-50"), [450.0, 400.0, 350.0, 300.0, 250.0])
        self.assertEqual(parse_range("300:300:-1"), [300.0])
        self.assertEqual(len(parse_range("0:999999:1")), 1000000)

    def test_bad_ranges(self):
        for text, fragment in [("1:2", "not FROM:TO:STEP"), ("1:2:3:4", "not FROM:TO:STEP"),
                               ("1:b:1", "'b' is not a number"),
                               ("1:inf:1", "not a finite number"),
                               ("1:2:0", "the step is zero"), ("1:2:-0", "the step is zero"),
                               ("2:1:1", "never reaches"),
                               ("0:1000000:1", "more than 1000000 points"),
                               ("-1e308:1e308:1", "more than 1000000 points")]:
            with self.subTest(text=text):
                with self.assertRaisesRegex(ValueError, fragment):
                    parse_range(text)

    def test_the_same_points_as_the_tool_sweeps(self):
        for text in ["250:450:5", "0:1:0.1", "273.15:373.15:0.7", "400:-5:-13.3",
                     "1e-5:3e-5:1e-6"]:
            with self.subTest(text=text):
                done = subprocess.run([os.environ["ZEBPROPS_TOOL"], "--library", LIBRARY,
                                       "sweep", "--temperature", text, "--composition", "1",
                                       "--format", "csv"],
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 0, done.stderr)
                swept = [float(line.split(",")[0]) for line in done.stdout.splitlines()[1:]]
                self.assertEqual([bits(t) for t in swept], [bits(t) for t in parse_range(text)])


if __name__ == "__main__":
    unittest.main()
