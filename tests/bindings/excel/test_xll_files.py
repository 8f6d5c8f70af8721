"""The Excel add-in's file as Windows and Excel see it: its name carries
its bitness, it is a DLL of that bitness, it exports Excel's entry points
and the worksheet functions' procedures undecorated and nothing else, it
imports only Windows' own DLLs (KERNEL32, and the system C runtime's pow,
as zebprops.dll does), and what it registers in the test host (run under
wine) is the table of bindings/libreoffice/cell_functions.py: names,
procedures, argument names, category and every help text."""

import json
import os
import re
import subprocess
import unittest

import cell_functions

XLL = os.environ["ZEBPROPS_XLL"]
HOST = os.environ["ZEBPROPS_XLL_HOST"]
OBJDUMP = os.environ["ZEBPROPS_OBJDUMP"]
X86 = os.environ.get("ZEBPROPS_CONVENTION", "") != ""
EMULATOR = os.environ["ZEBPROPS_EMULATOR"].split("|")
ENTRY_POINTS = ["xlAddInManagerInfo12", "xlAutoClose", "xlAutoFree12", "xlAutoOpen"]


def headers():
    return subprocess.run([OBJDUMP, "-p", XLL], capture_output=True, text=True,
                          check=True).stdout


def imports(text):
    """DLL name (lower case) -> the names imported from it."""
    found = {}
    for block in text.split("\tDLL Name: ")[1:]:
        name, _, rest = block.partition("\n")
        table = rest.split("\n\n")[0]
        found[name.strip().lower()] = re.findall(r"^\s+[0-9a-f]+\s+\d+\s+(\S+)$", table, re.M)
    return found


def exports(text):
    table = text.split("[Ordinal/Name Pointer] Table")[1].split("\n\n")[0]
    return re.findall(r"^\s+\[\s*\d+\]\s+(\S+)$", table, re.M)


class File(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.headers = headers()
        print(f"add-in {XLL}")

    def test_its_name_carries_its_bitness(self):
        self.assertEqual(os.path.basename(XLL), "zebprops-win32.xll" if X86 else
                         "zebprops-win64.xll")
        magic = int(re.search(r"^Magic\s+([0-9a-f]+)", self.headers, re.M).group(1), 16)
        self.assertEqual(magic, 0x10B if X86 else 0x20B)  # PE32 or PE32+
        self.assertIn("DLL", re.search(r"^Characteristics.*?\n((?:\t.*\n)+)", self.headers,
                                       re.M).group(1))

    def test_it_exports_excels_entry_points_and_the_procedures_undecorated(self):
        self.assertEqual(exports(self.headers), sorted(
            ENTRY_POINTS + [f.method for f in cell_functions.FUNCTIONS]))

    def test_it_imports_only_windows_own_dlls(self):
        found = imports(self.headers)
        self.assertEqual(sorted(found), ["kernel32.dll", "msvcrt.dll"])
        self.assertEqual(found["msvcrt.dll"], ["pow"])
        print(f"imports: {found}")


def host_lines(test, prefix):
    done = subprocess.run(
        [*EMULATOR, HOST, f"--gtest_filter=AddIn.{test}"], capture_output=True, text=True,
        timeout=120, env=dict(os.environ, ZEBPROPS_TEST_LIBRARY="zebprops.dll"))
    if done.returncode != 0:
        raise AssertionError(f"the test host failed:\n{done.stdout}{done.stderr}")
    return [json.loads(line[len(prefix):]) for line in done.stdout.splitlines()
            if line.startswith(prefix)]


class Registrations(unittest.TestCase):
    def test_each_function_is_registered_with_the_tables_texts(self):
        got = host_lines("OpenRegistersEachFunctionThreadSafeWithValueArguments",
                         "registration: ")
        want = [{"procedure": f.method,
                 "type_text": "Q" * (1 + len(f.arguments)) + "$",
                 "function_text": f.name,
                 "argument_text": ",".join(a.display for a in f.arguments),
                 "category": cell_functions.CATEGORY,
                 "function_help": f.description,
                 "argument_help": [a.description for a in f.arguments] + [""]}
                for f in cell_functions.FUNCTIONS]
        self.assertEqual(got, want)

    def test_the_add_in_manager_shows_the_tables_name(self):
        self.assertEqual(host_lines("TheAddInManagerIsGivenItsName", "add-in name: "),
                         [cell_functions.ADD_IN_NAME])


if __name__ == "__main__":
    unittest.main()
