"""The C# binding, Zebprops.cs as the build writes it, under Mono as a user builds
it: compiled with mcs -warnaserror into a class library, called from a
small program (ZebpropsCheck.cs) that answers the calls sent to it. Every
function and overload must give the host tool's bits over a table of
states, every bad input its exception, and the declarations must be the
library's slot table, for Linux and for Windows alike.

Mono finds the library under test through a dllmap in Zebprops.dll.config,
the way a user points Mono at a library off the loader's path, and, with
no dllmap, by its SONAME through the loader's search (LD_LIBRARY_PATH);
the program reports the file it mapped, which must be that one. Everything
Mono or mcs writes stays in ZEBPROPS_DOTNET_WORK."""

import os
import shutil
import struct
import subprocess
import unittest
from xml.sax.saxutils import quoteattr

from direct_calls import DirectCalls
from library_files import LINUX_LIBRARY, LINUX_LOOP, WINDOWS_LIBRARY, WINDOWS_LOOP
from tool_reference import LIBRARY, tool_values

ENV = os.environ
MCS, MONO = ENV["ZEBPROPS_MCS"], ENV["ZEBPROPS_MONO"]
WORK = ENV["ZEBPROPS_DOTNET_WORK"]
ARRAYS = ENV["ZEBPROPS_ARRAYS_LIBRARY"]
BINDING = ENV["ZEBPROPS_DOTNET_SOURCE"]
HERE = os.path.dirname(os.path.abspath(__file__))

# (temperature, composition): one to four entries, several scales.
STATES = [
    (298.15, [0.1, 0.2, 0.3, 0.4]),
    (250.0, [1.0]),
    (350.5, [2.0, 1.0]),
    (300.0, [0.0, 0.0, 1.0]),
    (410.0, [0.25, 0.25, 0.25, 0.25]),
    (273.15, [3.0, 0.5, 1e-3, 7.0]),
]
# Temperatures for the array overloads, the empty array included.
SWEEPS = [
    ([280.0, 298.15, 320.0, 400.0], [0.1, 0.2, 0.3, 0.4]),
    ([260.0, 330.0], [0.0, 1.0]),
    ([], [0.5, 0.5]),
]

X = [0.1, 0.2, 0.3, 0.4]
# (request, exception, parameter): each bad input and what it raises. Every
# function and overload that takes a composition refuses each bad one;
# the overloads over temperatures refuse a null array of them too.
COMPOSITION_TAKERS = [
    lambda x: ("AverageMolecularWeight", x),
    lambda x: ("Density", x),
    lambda x: ("Enthalpy", 298.15, x),
    lambda x: ("Enthalpy", [298.15, 310.0], x),
    lambda x: ("Viscosity", 298.15, x),
    lambda x: ("Viscosity", [298.15, 310.0], x),
]
BAD_COMPOSITIONS = [
    (None, "System.ArgumentNullException"),
    ([], "System.ArgumentException"),
    (X + [0.5], "System.ArgumentException"),
]
REFUSALS = [(call(x), exception, "x")
            for call in COMPOSITION_TAKERS for x, exception in BAD_COMPOSITIONS] + [
    (("Enthalpy", None, X), "System.ArgumentNullException", "t"),
    (("Viscosity", None, X), "System.ArgumentNullException", "t"),
    (("MolecularWeights", 0), "System.ArgumentOutOfRangeException", "n"),
    (("MolecularWeights", 5), "System.ArgumentOutOfRangeException", "n"),
    (("MolecularWeights", -1), "System.ArgumentOutOfRangeException", "n"),
]

INF, NAN = float("inf"), float("nan")


class Matrix:
    """A double[,] for a request: its rows, all of `columns` entries."""

    def __init__(self, rows, columns=None):
        self.rows = rows
        self.columns = len(rows[0]) if columns is None else columns


# (temperatures, rows of compositions): a composition per state, with the
# values that matter at the boundary (NaN and infinite entries and
# temperatures, signed zeros, all-zero and negative compositions, a tiny
# entry), every count of entries, and no rows at all.
ROW_STATES = [
    ([298.15, 273.1499938964844, -0.0, 310.0, NAN],
     [[0.1, 0.2, 0.3, 0.4], [NAN, 1.0, 1.0, 1.0], [-0.0, 0.0, 0.0, 1.0], [0.0, 0.0, 0.0, 0.0],
      [1e-300, -1.0, 2.0, INF]]),
    ([250.0, INF, 5e-324], [[1.0], [-1.0], [0.0]]),
    ([280.0, 1999.9], [[1.0, 3.0], [-0.0, 1.0]]),
    ([320.0, 330.0, 340.0], [[1.0, 2.0, 3.0], [0.2, 0.3, 0.5], [3.0, 2.0, 1.0]]),
    ([], Matrix([], 4)),
]
ROUTINES = {"AverageMolecularWeight": "QV72NL_ZEBAVMOLW", "Density": "QV72NL_ZEBDMASS",
            "Enthalpy": "QV72NL_ZEBENTH", "Viscosity": "QV72NL_ZEBVISC"}
TWO_ROWS = Matrix([[0.5, 0.5], [0.2, 0.8]])
# Each bad input of the overloads over rows, and what it raises.
ROW_REFUSALS = [
    (("AverageMolecularWeight", "nullmatrix"), "System.ArgumentNullException", "x"),
    (("Density", "nullmatrix"), "System.ArgumentNullException", "x"),
    (("Enthalpy", [300.0, 310.0], "nullmatrix"), "System.ArgumentNullException", "x"),
    (("Viscosity", None, TWO_ROWS), "System.ArgumentNullException", "t"),
    (("Enthalpy", None, TWO_ROWS), "System.ArgumentNullException", "t"),
    (("Density", Matrix([[1.0] * 5])), "System.ArgumentException", "x"),
    (("AverageMolecularWeight", Matrix([[], []], 0)), "System.ArgumentException", "x"),
    (("Viscosity", [300.0], Matrix([[1.0] * 5])), "System.ArgumentException", "x"),
    (("Viscosity", [300.0], TWO_ROWS), "System.ArgumentException", "x"),
    (("Enthalpy", [300.0, 310.0, 320.0], TWO_ROWS), "System.ArgumentException", "x"),
    (("Enthalpy", [], TWO_ROWS), "System.ArgumentException", "x"),
    (("Viscosity", [300.0], Matrix([], 2)), "System.ArgumentException", "x"),
]

# The slot table, as reflection names the types: Int64& is ref long,
# Int64[] a long[], Double[]:in:out the results vector.
MIXTURE_SLOTS = "Double[] Int64& Double[]:in:out IntPtr {} Int64& IntPtr"
SLOTS = {
    "QV72NL_ZEBAVMOLW": MIXTURE_SLOTS.format("Int64&"),
    "QV72NL_ZEBDMASS": MIXTURE_SLOTS.format("Int64[]"),
    "QV72NL_ZEBENTH": MIXTURE_SLOTS.format("Int64[]"),
    "QV72NL_ZEBMOLWTS": "IntPtr IntPtr Double[]:in:out Int64& IntPtr Int64& IntPtr",
    "QV72NL_ZEBVISC": MIXTURE_SLOTS.format("Int64[]"),
}
LIBRARY_NAMES = {"Zebprops.Native": LINUX_LIBRARY, "Zebprops.Native+Windows": WINDOWS_LIBRARY}
# The array loop's entry, all by value: code, n, t, its stride, x, its two
# strides, ncomp, out, its stride.
ARRAYS_DECLARATIONS = [
    "%s zebprops_arrays_apply_code %s Cdecl exact Int64 Int64 Int64 IntPtr Int64 IntPtr Int64 "
    "Int64 Int64 IntPtr Int64" % (cls, library)
    for cls, library in (("Zebprops.Native+Arrays", LINUX_LOOP),
                         ("Zebprops.Native+Arrays+Windows", WINDOWS_LOOP))]


def bits(value):
    return "%016x" % struct.unpack("<Q", struct.pack("<d", value))[0]


def real(text):
    return struct.unpack("<d", struct.pack("<Q", int(text, 16)))[0]


def argument(value):
    if value is None:
        return "null"
    if isinstance(value, list):
        return "[" + ",".join(bits(v) for v in value) + "]"
    if isinstance(value, str):
        return value  # a word the program knows, such as "nullmatrix"
    if isinstance(value, Matrix):
        return "m%dx%d:%s" % (len(value.rows), value.columns,
                              ",".join(bits(v) for row in value.rows for v in row))
    if isinstance(value, int):
        return str(value)
    return bits(value)


def request(function, *args):
    return " ".join([function] + [argument(a) for a in args])


def run(*command):
    done = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise AssertionError("%s exited %d\n%s%s" % (" ".join(command), done.returncode,
                                                     done.stdout, done.stderr))


def setUpModule():
    if os.path.isdir(WORK):
        shutil.rmtree(WORK)
    os.makedirs(os.path.join(WORK, "home"))
    # As a user builds it: the binding as a class library of its own, with
    # warnings as errors, and a program that references it.
    run(MCS, "-warnaserror", "-target:library", "-out:" + os.path.join(WORK, "Zebprops.dll"),
        BINDING)
    run(MCS, "-warnaserror", "-r:" + os.path.join(WORK, "Zebprops.dll"),
        "-out:" + os.path.join(WORK, "ZebpropsCheck.exe"), os.path.join(HERE, "ZebpropsCheck.cs"))
    with open(os.path.join(WORK, "Zebprops.dll.config"), "w", encoding="utf-8") as f:
        f.write('<configuration>\n  <dllmap dll=%s target=%s/>\n'
                '  <dllmap dll=%s target=%s/>\n'
                '</configuration>\n' % (quoteattr(LINUX_LIBRARY), quoteattr(os.path.abspath(LIBRARY)),
                                         quoteattr(LINUX_LOOP), quoteattr(os.path.abspath(ARRAYS))))


def ask(requests, folder=WORK, library_path=None):
    """Mono's answer to each request line, in order, from the program in
    folder, with LD_LIBRARY_PATH set to library_path (else unset)."""
    env = {name: value for name, value in ENV.items()
           if name not in ("LD_LIBRARY_PATH", "MONO_PATH", "MONO_CONFIG")}
    if library_path:
        env["LD_LIBRARY_PATH"] = library_path
    home = os.path.join(WORK, "home")
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"))
    done = subprocess.run([MONO, os.path.join(folder, "ZebpropsCheck.exe")],
                          input="".join(r + "\n" for r in requests),
                          capture_output=True, text=True, timeout=120, env=env, cwd=folder)
    if done.returncode != 0:
        raise AssertionError("mono exited %d\n%s%s" % (done.returncode, done.stdout, done.stderr))
    return done.stdout.splitlines()


def values(answer):
    fields = answer.split()
    if not fields or fields[0] != "ok":
        raise AssertionError("no values: " + answer)
    return [real(f) for f in fields[1:]]


class Mixture(unittest.TestCase):
    def assertBits(self, got, expected):
        self.assertEqual([float(v).hex() for v in got], [float(v).hex() for v in expected])

    def test_loads_the_library_under_test(self):
        answers = ask([request("MolecularWeights", 1), "loaded"])
        print("library under test (Mono):", answers[1:])
        self.assertEqual(answers[1:], ["loaded " + os.path.realpath(LIBRARY)])

    def test_loads_the_soname_from_the_loader_path_without_a_dllmap(self):
        # The same two assemblies in a folder of their own, with no .config.
        folder = os.path.join(WORK, "no-dllmap")
        os.makedirs(folder, exist_ok=True)
        for name in ("Zebprops.dll", "ZebpropsCheck.exe"):
            shutil.copy(os.path.join(WORK, name), folder)
        library_dir = os.path.dirname(os.path.abspath(LIBRARY))
        answers = ask([request("MolecularWeights", 4), "loaded"], folder, library_dir)
        print("library under test (Mono, LD_LIBRARY_PATH):", answers[1:])
        self.assertEqual(answers[1:], ["loaded " + os.path.realpath(LIBRARY)])
        tool = tool_values(298.15, X)
        self.assertBits(values(answers[0]),
                        [tool["molecular_weight_%d" % k] for k in range(1, 5)])

    def test_single_results_are_the_tools(self):
        requests, expected = [], []
        for t, x in STATES:
            tool = tool_values(t, x)
            for function, args, name in [
                    ("AverageMolecularWeight", (x,), "average_molecular_weight"),
                    ("Density", (x,), "density"),
                    ("Enthalpy", (t, x), "enthalpy"),
                    ("Viscosity", (t, x), "viscosity")]:
                requests.append(request(function, *args))
                expected.append((function, t, x, tool[name]))
        for answer, (function, t, x, value) in zip(ask(requests), expected):
            with self.subTest(function=function, t=t, x=x):
                self.assertBits(values(answer), [value])

    def test_temperature_arrays_are_the_tools_at_each_temperature(self):
        requests = [request(function, ts, x)
                    for ts, x in SWEEPS for function in ("Enthalpy", "Viscosity")]
        answers = iter(ask(requests))
        for ts, x in SWEEPS:
            for function, name in (("Enthalpy", "enthalpy"), ("Viscosity", "viscosity")):
                with self.subTest(function=function, t=ts, x=x):
                    self.assertBits(values(next(answers)),
                                    [tool_values(t, x)[name] for t in ts])

    def test_a_composition_per_row_gives_each_rows_direct_bits(self):
        direct = DirectCalls(LIBRARY)
        requests, expected = [], []
        for ts, rows in ROW_STATES:
            matrix = rows if isinstance(rows, Matrix) else Matrix(rows)
            for function, routine in sorted(ROUTINES.items()):
                temperature_free = function in ("AverageMolecularWeight", "Density")
                requests.append(request(function, matrix) if temperature_free
                                else request(function, ts, matrix))
                expected.append((function, ts, matrix.rows, [
                    bits(direct.single(routine, 0.0 if temperature_free else t, x))
                    for t, x in zip(ts, matrix.rows)]))
        requests.append("loaded")
        answers = ask(requests)
        for answer, (function, ts, rows, want) in zip(answers, expected):
            with self.subTest(function=function, t=ts, x=rows):
                fields = answer.split()
                self.assertEqual(fields[0], "ok", answer)
                self.assertEqual(fields[1:], want)
        # The loop beside the library, calling that same library.
        self.assertEqual(sorted(answers[len(expected):]),
                         ["loaded " + os.path.realpath(LIBRARY), "loaded " + os.path.realpath(ARRAYS)])

    def test_without_the_loop_arrays_say_so_and_one_state_still_works(self):
        # The library alone in a folder on the loader's path, no dllmap.
        folder = os.path.join(WORK, "no-loop")
        os.makedirs(folder, exist_ok=True)
        for name in ("Zebprops.dll", "ZebpropsCheck.exe"):
            shutil.copy(os.path.join(WORK, name), folder)
        library_dir = os.path.join(folder, "lib")
        os.makedirs(library_dir, exist_ok=True)
        shutil.copy(LIBRARY, os.path.join(library_dir, LINUX_LIBRARY))
        answers = ask([request("Viscosity", 300.0, X), request("Viscosity", [300.0, 310.0], X),
                       request("Density", TWO_ROWS)], folder, library_dir)
        self.assertBits(values(answers[0]), [tool_values(300.0, X)["viscosity"]])
        for answer in answers[1:]:
            self.assertTrue(answer.startswith(
                "throws System.DllNotFoundException the array overloads need the array loop, "
                f"{LINUX_LOOP}, beside the zebprops library"), answer)

    def test_bad_rows_are_refused(self):
        answers = ask([request(*call) for call, _, _ in ROW_REFUSALS])
        self.assertEqual(len(answers), len(ROW_REFUSALS))
        for (call, exception, parameter), answer in zip(ROW_REFUSALS, answers):
            with self.subTest(call=call):
                self.assertEqual(answer, "throws %s %s" % (exception, parameter))

    def test_molecular_weights_are_the_tools(self):
        answers = ask([request("MolecularWeights", n) for n in range(1, 5)])
        for n, answer in zip(range(1, 5), answers):
            with self.subTest(n=n):
                tool = tool_values(298.15, X[:n])
                self.assertBits(values(answer),
                                [tool["molecular_weight_%d" % k] for k in range(1, n + 1)])

    def test_bad_inputs_are_refused(self):
        answers = ask([request(*call) for call, _, _ in REFUSALS])
        self.assertEqual(len(answers), len(REFUSALS))
        for (call, exception, parameter), answer in zip(REFUSALS, answers):
            with self.subTest(call=call):
                self.assertEqual(answer, "throws %s %s" % (exception, parameter))

    def test_declarations_are_the_slot_table_for_both_systems(self):
        expected = ["%s %s %s Winapi exact Void %s" % (cls, routine, library, slots)
                    for cls, library in sorted(LIBRARY_NAMES.items())
                    for routine, slots in sorted(SLOTS.items())]
        self.assertEqual(ask(["declarations"]), expected + ARRAYS_DECLARATIONS)


if __name__ == "__main__":
    unittest.main(verbosity=2)
