"""The C# binding, Zebprops.cs as the build writes it, under Mono as a user builds
it: compiled with mcs -warnaserror into a class library, called from a
small program (ZebpropsCheck.cs) that answers the calls sent to it. Every
function and overload must give the host tool's bits (or the direct calls'
bits) over a table of states, every bad input its exception and message
before any call, leaving a result array it was given as it was; the
declarations must be the library's slot table, and each system's choice
its own files and loader. The Windows choice runs here too, its loader
calls answered by a stand-in for kernel32 that opens the Linux files
under their Windows names.

The binding opens the library itself, beside its assembly or by name
through the system's loader (LD_LIBRARY_PATH here); the program reports the
files mapped, which must be the build's. Everything Mono or mcs writes stays
in ZEBPROPS_DOTNET_WORK."""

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
WINDOWS_LOADER = ENV["ZEBPROPS_DOTNET_WINDOWS_LOADER"]
HERE = os.path.dirname(os.path.abspath(__file__))
LIBRARY_DIR = os.path.dirname(os.path.abspath(LIBRARY))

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


class Result:
    """The array an overload writes into: `size` entries, each set to a
    sentinel first; None for a null array, "t" for the temperatures' own."""

    def __init__(self, size):
        self.size = size

    def __repr__(self):
        return f"Result({self.size!r})"


class Matrix:
    """A double[,] for a request: its rows, all of `columns` entries."""

    def __init__(self, rows, columns=None):
        self.rows = rows
        self.columns = len(rows[0]) if columns is None else columns

    def __repr__(self):
        return f"Matrix({self.rows!r}, {self.columns})"


X = [0.1, 0.2, 0.3, 0.4]
NULL_X = ("System.ArgumentNullException", "x", "zebprops: x is null")
NULL_T = ("System.ArgumentNullException", "t", "zebprops: t is null")
NULL_RESULT = ("System.ArgumentNullException", "result", "zebprops: result is null")


def bad(parameter, message):
    return ("System.ArgumentException", parameter, "zebprops: " + message)


# (request, (exception, parameter, first line of its message)): each bad
# input of one composition and what it raises. Every function and overload
# that takes one refuses each bad one; the overloads over temperatures
# refuse a null array of them too.
COMPOSITION_TAKERS = [
    lambda x: ("AverageMolecularWeight", x),
    lambda x: ("Density", x),
    lambda x: ("Enthalpy", 298.15, x),
    lambda x: ("Enthalpy", [298.15, 310.0], x),
    lambda x: ("Enthalpy", [298.15, 310.0], x, Result(2)),
    lambda x: ("Viscosity", 298.15, x),
    lambda x: ("Viscosity", [298.15, 310.0], x),
    lambda x: ("Viscosity", [298.15, 310.0], x, Result(2)),
]
BAD_COMPOSITIONS = [
    (None, NULL_X),
    ([], bad("x", "x has 0 entries; give one to 4")),
    (X + [0.5], bad("x", "x has 5 entries; give one to 4")),
]
OUT_OF_RANGE = "System.ArgumentOutOfRangeException"
REFUSALS = [(call(x), refusal) for call in COMPOSITION_TAKERS for x, refusal in BAD_COMPOSITIONS] + [
    (("Enthalpy", None, X), NULL_T),
    (("Viscosity", None, X), NULL_T),
    (("Viscosity", None, X, Result(1)), NULL_T),
    (("MolecularWeights", 0), (OUT_OF_RANGE, "n", "zebprops: n is 0; the mixture has components 1 to 4")),
    (("MolecularWeights", 5), (OUT_OF_RANGE, "n", "zebprops: n is 5; the mixture has components 1 to 4")),
    (("MolecularWeights", -1), (OUT_OF_RANGE, "n", "zebprops: n is -1; the mixture has components 1 to 4")),
]

INF, NAN = float("inf"), float("nan")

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
EXPORTS = sorted(list(ROUTINES.values()) + ["QV72NL_ZEBMOLWTS"])
TWO_ROWS = Matrix([[0.5, 0.5], [0.2, 0.8]])
NO_ROWS = Matrix([], 2)
FIVE_ENTRIES = bad("x", "x has 5 entries per row; give one to 4")
# Each bad input of the overloads over arrays, and what it raises: the
# refusals that would otherwise cross into the array loop. A shape that
# does not match, a count outside 1 to 4, a result array of the wrong size
# and empty arrays; each into-form is checked to leave its result array as
# it was. (.NET arrays are always contiguous: there is no stride to get
# wrong.)
ROW_REFUSALS = [
    (("AverageMolecularWeight", "nullmatrix"), NULL_X),
    (("Density", "nullmatrix"), NULL_X),
    (("Density", "nullmatrix", Result(2)), NULL_X),
    (("Enthalpy", [300.0, 310.0], "nullmatrix"), NULL_X),
    (("Viscosity", None, TWO_ROWS), NULL_T),
    (("Enthalpy", None, TWO_ROWS), NULL_T),
    (("Enthalpy", None, TWO_ROWS, Result(2)), NULL_T),
    # A count outside 1 to 4.
    (("Density", Matrix([[1.0] * 5])), FIVE_ENTRIES),
    (("Density", Matrix([[1.0] * 5]), Result(1)), FIVE_ENTRIES),
    (("AverageMolecularWeight", Matrix([[], []], 0)), bad("x", "x has 0 entries per row; give one to 4")),
    (("AverageMolecularWeight", Matrix([[], []], 0), Result(2)),
     bad("x", "x has 0 entries per row; give one to 4")),
    (("Viscosity", [300.0], Matrix([[1.0] * 5])), FIVE_ENTRIES),
    (("Viscosity", [300.0], Matrix([[1.0] * 5]), Result(1)), FIVE_ENTRIES),
    # The shapes do not match.
    (("Viscosity", [300.0], TWO_ROWS), bad("x", "x needs one row per temperature: t has 1, x has 2")),
    (("Viscosity", [300.0], TWO_ROWS, Result(1)),
     bad("x", "x needs one row per temperature: t has 1, x has 2")),
    (("Enthalpy", [300.0, 310.0, 320.0], TWO_ROWS),
     bad("x", "x needs one row per temperature: t has 3, x has 2")),
    (("Enthalpy", [300.0, 310.0, 320.0], TWO_ROWS, Result(2)),
     bad("x", "x needs one row per temperature: t has 3, x has 2")),
    # Empty arrays.
    (("Enthalpy", [], TWO_ROWS), bad("x", "x needs one row per temperature: t has 0, x has 2")),
    (("Enthalpy", [], TWO_ROWS, Result(0)), bad("x", "x needs one row per temperature: t has 0, x has 2")),
    (("Viscosity", [300.0], NO_ROWS), bad("x", "x needs one row per temperature: t has 1, x has 0")),
    (("Viscosity", [300.0], NO_ROWS, Result(1)), bad("x", "x needs one row per temperature: t has 1, x has 0")),
    (("Density", NO_ROWS, Result(1)), bad("result", "result needs one entry per row of x: it has 1, x has 0")),
    (("Viscosity", [], [], Result(0)), bad("x", "x has 0 entries; give one to 4")),
    # A result array of the wrong size, or none.
    (("Density", TWO_ROWS, Result(3)), bad("result", "result needs one entry per row of x: it has 3, x has 2")),
    (("AverageMolecularWeight", TWO_ROWS, Result(1)),
     bad("result", "result needs one entry per row of x: it has 1, x has 2")),
    (("Density", TWO_ROWS, Result(None)), NULL_RESULT),
    (("Viscosity", [300.0, 310.0], TWO_ROWS, Result(0)),
     bad("result", "result needs one entry per temperature: it has 0, t has 2")),
    (("Enthalpy", [300.0, 310.0], TWO_ROWS, Result(3)),
     bad("result", "result needs one entry per temperature: it has 3, t has 2")),
    (("Enthalpy", [300.0, 310.0], X, Result(3)),
     bad("result", "result needs one entry per temperature: it has 3, t has 2")),
    (("Viscosity", [300.0, 310.0], X, Result(1)),
     bad("result", "result needs one entry per temperature: it has 1, t has 2")),
    (("Viscosity", [300.0, 310.0], X, Result(None)), NULL_RESULT),
]

# The slot table, as reflection names the types: Int64& is ref long,
# Int64[] a long[], Double[]:in:out the results vector.
MIXTURE_SLOTS = "Double[] Int64& Double[]:in:out IntPtr {} Int64& IntPtr"
DECLARATIONS = [
    # Each routine once, by its exported name, and the loop's entry.
    "entry Zebprops.Native QV72NL_ZEBAVMOLW AverageMolecularWeightRoutine",
    "entry Zebprops.Native QV72NL_ZEBDMASS StateRoutine",
    "entry Zebprops.Native QV72NL_ZEBENTH StateRoutine",
    "entry Zebprops.Native QV72NL_ZEBMOLWTS MolecularWeightsRoutine",
    "entry Zebprops.Native QV72NL_ZEBVISC StateRoutine",
    "entry Zebprops.Native+Arrays zebprops_arrays_apply_code ApplyCode",
    # The loop's entry, all by value: code, n, t, its stride, x, its two
    # strides, ncomp, out, its stride.
    "signature ApplyCode Cdecl Int64 Int64 Int64 IntPtr Int64 IntPtr Int64 Int64 Int64 IntPtr Int64",
    "signature AverageMolecularWeightRoutine Winapi Void " + MIXTURE_SLOTS.format("Int64&"),
    "signature MolecularWeightsRoutine Winapi Void "
    "IntPtr IntPtr Double[]:in:out Int64& IntPtr Int64& IntPtr",
    "signature StateRoutine Winapi Void " + MIXTURE_SLOTS.format("Int64[]"),
    # What each system's choice opens, and with what.
    f"files Linux {LINUX_LIBRARY} {LINUX_LOOP}",
    "loader Linux dlerror libdl.so.2 Winapi None - IntPtr",
    "loader Linux dlopen libdl.so.2 Winapi None - IntPtr String Int32",
    "loader Linux dlsym libdl.so.2 Winapi None - IntPtr IntPtr String",
    f"files Windows {WINDOWS_LIBRARY} {WINDOWS_LOOP}",
    "loader Windows GetProcAddress kernel32.dll Winapi Ansi - IntPtr IntPtr String",
    "loader Windows LoadLibraryW kernel32.dll Winapi Unicode lasterror IntPtr String",
]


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
    if isinstance(value, Result):
        return "result:" + ("null" if value.size is None else str(value.size))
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


def program_folder(name, files=()):
    """A folder of its own holding the two assemblies and these (source,
    name) files beside them."""
    folder = os.path.join(WORK, name)
    os.makedirs(folder, exist_ok=True)
    for assembly in ("Zebprops.dll", "ZebpropsCheck.exe"):
        shutil.copy(os.path.join(WORK, assembly), folder)
    for source, name in files:
        shutil.copy(source, os.path.join(folder, name))
    return folder


def ask(requests, folder=WORK, library_path=LIBRARY_DIR, with_stderr=False):
    """Mono's answer to each request line, in order, from the program in
    folder, with LD_LIBRARY_PATH set to library_path (else unset); with
    with_stderr, also the lines of its standard error."""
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
    answers = done.stdout.splitlines()
    return (answers, done.stderr.splitlines()) if with_stderr else answers


def values(answer):
    fields = answer.split()
    if not fields or fields[0] != "ok":
        raise AssertionError("no values: " + answer)
    return [real(f) for f in fields[1:]]


def temperature_free(function):
    return function in ("AverageMolecularWeight", "Density")


def row_requests(direct, into):
    """A request for every routine over every case of ROW_STATES (into a
    result array of the right size, with `into`), and the bits each must
    give."""
    requests, expected = [], []
    for ts, rows in ROW_STATES:
        matrix = rows if isinstance(rows, Matrix) else Matrix(rows)
        result = (Result(len(matrix.rows)),) if into else ()
        for function, routine in sorted(ROUTINES.items()):
            free = temperature_free(function)
            requests.append(request(function, matrix, *result) if free
                            else request(function, ts, matrix, *result))
            expected.append((function, ts, matrix.rows, [
                bits(direct.single(routine, 0.0 if free else t, x))
                for t, x in zip(ts, matrix.rows)]))
    return requests, expected


class Mixture(unittest.TestCase):
    def assertBits(self, got, expected):
        self.assertEqual([float(v).hex() for v in got], [float(v).hex() for v in expected])

    def assertRowBits(self, answers, expected):
        for answer, (function, ts, rows, want) in zip(answers, expected):
            with self.subTest(function=function, t=ts, x=rows):
                fields = answer.split()
                self.assertEqual(fields[0], "ok", answer)
                self.assertEqual(fields[1:], want)

    def assertRefusals(self, table):
        answers = ask([request(*call) for call, _ in table])
        self.assertEqual(len(answers), len(table))
        for (call, (exception, parameter, message)), answer in zip(table, answers):
            with self.subTest(call=call):
                # A result array given is left as it was.
                given = isinstance(call[-1], Result) and call[-1].size is not None
                self.assertEqual(answer, "throws %s %s %s %s" % (
                    exception, parameter, "untouched" if given else "-", message))

    def test_loads_the_library_beside_its_assembly(self):
        # The library and the loop beside the assemblies, nothing on the
        # loader's path.
        folder = program_folder("beside", [(LIBRARY, LINUX_LIBRARY), (ARRAYS, LINUX_LOOP)])
        answers = ask([request("MolecularWeights", 1), request("Density", TWO_ROWS), "loaded"],
                      folder, None)
        print("library under test (Mono, beside the assembly):", answers[2:])
        self.assertEqual(sorted(answers[2:]), ["loaded " + os.path.join(folder, LINUX_LIBRARY),
                                               "loaded " + os.path.join(folder, LINUX_LOOP)])
        direct = DirectCalls(LIBRARY)
        self.assertBits(values(answers[1]), [direct.density(x) for x in TWO_ROWS.rows])

    def test_loads_the_soname_from_the_loader_path(self):
        answers = ask([request("MolecularWeights", 4), "loaded"], program_folder("by-name"))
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
        # Each overload, allocating and into the caller's array, and with
        # the temperatures' own array as the result.
        requests = [request(function, ts, x, *form)
                    for ts, x in SWEEPS for function in ("Enthalpy", "Viscosity")
                    for form in ((), (Result(len(ts)),), ("result:t",))]
        answers = iter(ask(requests))
        for ts, x in SWEEPS:
            for function, name in (("Enthalpy", "enthalpy"), ("Viscosity", "viscosity")):
                want = [tool_values(t, x)[name] for t in ts]
                for form in ("allocating", "into", "into t"):
                    with self.subTest(function=function, t=ts, x=x, form=form):
                        self.assertBits(values(next(answers)), want)

    def test_a_composition_per_row_gives_each_rows_direct_bits(self):
        direct = DirectCalls(LIBRARY)
        requests, expected = row_requests(direct, into=False)
        requests.append("loaded")
        answers = ask(requests)
        self.assertRowBits(answers, expected)
        # The loop beside the library, calling that same library.
        self.assertEqual(sorted(answers[len(expected):]),
                         ["loaded " + os.path.realpath(LIBRARY), "loaded " + os.path.realpath(ARRAYS)])

    def test_into_the_callers_array_gives_each_rows_direct_bits(self):
        requests, expected = row_requests(DirectCalls(LIBRARY), into=True)
        # The temperatures' own array as the result.
        ts, rows = ROW_STATES[0]
        requests.append(request("Viscosity", ts, Matrix(rows), "result:t"))
        expected.append(("Viscosity", ts, rows, [
            bits(DirectCalls(LIBRARY).viscosity(t, x)) for t, x in zip(ts, rows)]))
        self.assertRowBits(ask(requests), expected)

    def test_without_a_file_the_calls_say_which_and_one_state_needs_no_loop(self):
        # The library alone on the loader's path, then nothing at all.
        alone = os.path.join(WORK, "library-alone")
        os.makedirs(alone, exist_ok=True)
        shutil.copy(LIBRARY, os.path.join(alone, LINUX_LIBRARY))
        answers = ask([request("Viscosity", 300.0, X), request("Viscosity", [300.0, 310.0], X),
                       request("Density", TWO_ROWS, Result(2)), request("Density", TWO_ROWS)],
                      program_folder("no-loop"), alone)
        self.assertBits(values(answers[0]), [tool_values(300.0, X)["viscosity"]])
        for answer, result in zip(answers[1:], ("-", "untouched", "-")):
            self.assertTrue(answer.startswith(
                f"throws System.DllNotFoundException - {result} zebprops: the array overloads "
                f"need the array loop, {LINUX_LOOP}, beside the zebprops library: "), answer)
        answers = ask([request("MolecularWeights", 4), request("Density", X)],
                      program_folder("no-library"), os.path.join(WORK, "home"))
        for answer in answers:
            self.assertTrue(answer.startswith(
                f"throws System.DllNotFoundException - - zebprops: cannot load {LINUX_LIBRARY}: "),
                answer)

    def test_bad_rows_are_refused_before_any_call(self):
        self.assertRefusals(ROW_REFUSALS)

    def test_molecular_weights_are_the_tools(self):
        answers = ask([request("MolecularWeights", n) for n in range(1, 5)])
        for n, answer in zip(range(1, 5), answers):
            with self.subTest(n=n):
                tool = tool_values(298.15, X[:n])
                self.assertBits(values(answer),
                                [tool["molecular_weight_%d" % k] for k in range(1, n + 1)])

    def test_bad_inputs_are_refused(self):
        self.assertRefusals(REFUSALS)

    def test_declarations_are_the_slot_table_and_each_systems_files(self):
        self.assertEqual(ask(["declarations"]), DECLARATIONS)

    def test_the_windows_choice_opens_the_windows_files_through_its_loader(self):
        # The Linux builds under their Windows names, on the loader's path;
        # kernel32.dll is the stand-in.
        system = os.path.join(WORK, "windows-system")
        os.makedirs(system, exist_ok=True)
        shutil.copy(LIBRARY, os.path.join(system, WINDOWS_LIBRARY))
        shutil.copy(ARRAYS, os.path.join(system, WINDOWS_LOOP))
        folder = program_folder("windows")
        with open(os.path.join(folder, "Zebprops.dll.config"), "w", encoding="utf-8") as f:
            f.write("<configuration>\n  <dllmap dll=%s target=%s/>\n</configuration>\n"
                    % (quoteattr("kernel32.dll"), quoteattr(WINDOWS_LOADER)))
        ts = [280.0, 300.0]
        answers, loader = ask(["as-windows", request("Viscosity", 300.0, X),
                               request("Viscosity", ts, X),
                               request("Density", TWO_ROWS, Result(2)),
                               request("Enthalpy", ts, TWO_ROWS)], folder, system, with_stderr=True)
        direct = DirectCalls(LIBRARY)
        self.assertBits(values(answers[0]), [direct.viscosity(300.0, X)])
        self.assertBits(values(answers[1]), [direct.viscosity(t, X) for t in ts])
        self.assertBits(values(answers[2]), [direct.density(x) for x in TWO_ROWS.rows])
        self.assertBits(values(answers[3]), [direct.enthalpy(t, x) for t, x in zip(ts, TWO_ROWS.rows)])
        print("the stand-in's calls:", *loader, sep="\n  ")
        opened = [line.split()[1] for line in loader
                  if line.startswith("LoadLibraryW") and line.endswith(" opened")]
        found = [line.split()[1] for line in loader if line.startswith("GetProcAddress")]
        # The library first, then the loop, each by its Windows name; the
        # five routines, then the loop's entry, each found.
        self.assertEqual([os.path.basename(path) for path in opened], [WINDOWS_LIBRARY, WINDOWS_LOOP])
        self.assertEqual(found, EXPORTS + ["zebprops_arrays_apply_code"])
        self.assertTrue(all(line.endswith((" opened", " found")) or
                            line.startswith(f"LoadLibraryW {folder}/") for line in loader), loader)


if __name__ == "__main__":
    unittest.main(verbosity=2)
