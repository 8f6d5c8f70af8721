"""bindings/excel/zebprops.bas, read rather than run (there is no Excel
here): every Declare of both branches, slot by slot, against the slot
table and the prototypes of include/zebprops.h; the calls the module makes
through them; and its worksheet functions against the Calc extension's."""

import os
import re
import sys
import unittest

SOURCE = os.environ["ZEBPROPS_SOURCE_DIR"]
MODULE = os.path.join(SOURCE, "bindings", "excel", "zebprops.bas")
HEADER = os.path.join(SOURCE, "include", "zebprops.h")
sys.path.insert(0, os.path.join(SOURCE, "bindings", "libreoffice"))
import cell_functions  # noqa: E402
from library_files import WINDOWS_LIBRARY  # noqa: E402

ROUTINES = ("QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS", "QV72NL_ZEBENTH", "QV72NL_ZEBMOLWTS",
            "QV72NL_ZEBVISC")
# The header's slot table has a column for ZEBAVMOLW, one for the three
# routines alike, and one for ZEBMOLWTS.
TABLE_COLUMNS = {"QV72NL_ZEBAVMOLW": 0, "QV72NL_ZEBDMASS": 1, "QV72NL_ZEBENTH": 1,
                 "QV72NL_ZEBVISC": 1, "QV72NL_ZEBMOLWTS": 2}
BRANCH_CONDITION = "#If VBA7 And Win64 Then"
# How each branch passes what the header declares: (ByRef or ByVal, types).
PASSING = {
    "64-bit": {"double": ("ByRef", {"Double"}), "int64_t": ("ByRef", {"LongLong"}),
               "void": ("ByVal", {"LongPtr"})},
    # The first Long of a pair, or a Currency holding the value / 10000.
    "32-bit": {"double": ("ByRef", {"Double"}), "int64_t": ("ByRef", {"Long", "Currency"}),
               "void": ("ByVal", {"Long", "LongPtr"})},
}


def header():
    """({routine: [(type, name)]} of the prototypes, {routine: [read?]} of
    the slot table)."""
    with open(HEADER, encoding="utf-8") as f:
        text = f.read()
    prototypes = {}
    for name, parameters in re.findall(r"void ZEBPROPS_CALL (QV72NL_\w+)\(([^;]*)\);", text):
        prototypes[name] = re.findall(r"(?:const )?(double|int64_t|void) \*(\w+)", parameters)
    rows = re.findall(r"^ \*\s+([1-7])\s{2,}(.+?)\s*$", text, re.MULTILINE)
    table = {}
    for slot, cells in rows:
        columns = re.split(r"\s{2,}", cells)
        for routine, column in TABLE_COLUMNS.items():
            table.setdefault(routine, []).append(columns[column] != "not read")
    return prototypes, table


def logical_lines(text):
    """The module's lines with continuations (" _") joined."""
    return re.sub(r" _\r?\n\s*", " ", text).splitlines()


def branches(lines):
    """{'64-bit': lines, '32-bit': lines} of the module-level #If."""
    start = lines.index(BRANCH_CONDITION)
    middle = lines.index("#Else", start)
    end = lines.index("#End If", middle)
    return {"64-bit": lines[start + 1:middle], "32-bit": lines[middle + 1:end]}


DECLARE = re.compile(r'^Private Declare (PtrSafe )?(Sub|Function) (\w+) Lib "([^"]+)" \((.*)\)'
                     r'( As \w+)?$')
PARAMETER = re.compile(r"^(ByRef|ByVal) (\w+) As (\w+)$")


def declares(lines):
    found = {}
    for line in lines:
        match = DECLARE.match(line)
        if match:
            safe, kind, name, library, parameters, _ = match.groups()
            found[name] = (bool(safe), kind, library,
                           [PARAMETER.match(p.strip()).groups() for p in parameters.split(",")])
    return found


class Module(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(MODULE, "rb") as f:
            cls.raw = f.read()
        cls.text = cls.raw.decode("ascii")
        cls.lines = logical_lines(cls.text)
        cls.branches = branches(cls.lines)
        cls.prototypes, cls.table = header()
        print(f"module {MODULE} against {HEADER}", file=sys.stderr)

    def test_the_file_imports_into_the_vba_editor(self):
        # The editor reads CRLF lines in the ANSI code page: ASCII is safe.
        self.assertTrue(all(byte < 128 for byte in self.raw))
        self.assertNotIn(b"\n", self.raw.replace(b"\r\n", b""))
        self.assertTrue(self.text.startswith('Attribute VB_Name = "zebprops"\r\n'))
        self.assertIn("Option Explicit", self.lines)

    def test_the_header_table_and_prototypes_agree(self):
        self.assertEqual(sorted(self.prototypes), list(ROUTINES))
        for routine in ROUTINES:
            kinds = [kind for kind, _ in self.prototypes[routine]]
            self.assertEqual([kind != "void" for kind in kinds], self.table[routine], routine)

    def test_every_declare_of_both_branches_matches_the_slot_table(self):
        for branch, lines in self.branches.items():
            found = declares(lines)
            self.assertEqual(sorted(n for n in found if n.startswith("QV72NL_")), list(ROUTINES),
                             branch)
            for routine in ROUTINES:
                safe, kind, library, parameters = found[routine]
                with self.subTest(branch=branch, routine=routine):
                    self.assertEqual((kind, library), ("Sub", WINDOWS_LIBRARY))
                    if branch == "64-bit":
                        self.assertTrue(safe, "64-bit Office needs PtrSafe")
                    self.assertEqual(len(parameters), 7)
                    for slot, ((how, name, vba_type), (c_type, c_name), read) in enumerate(
                            zip(parameters, self.prototypes[routine], self.table[routine]),
                            start=1):
                        where = f"{routine} slot {slot}"
                        self.assertEqual(name, c_name, where)
                        wanted_how, wanted_types = PASSING[branch][c_type]
                        self.assertEqual(how, wanted_how, where)
                        self.assertIn(vba_type, wanted_types, where)
                        self.assertEqual(how == "ByRef", read, where)

    def test_the_counts_and_the_one_integer_sit_in_their_slots(self):
        for branch, lines in self.branches.items():
            found = declares(lines)
            names = {routine: [p[1] for p in found[routine][3]] for routine in ROUTINES}
            self.assertEqual(names["QV72NL_ZEBMOLWTS"][3], "ncomp", branch)
            self.assertEqual(names["QV72NL_ZEBAVMOLW"][4], "composition_position", branch)
            for routine in ("QV72NL_ZEBDMASS", "QV72NL_ZEBENTH", "QV72NL_ZEBVISC"):
                self.assertEqual(names[routine][1], "ncomp", branch)
                self.assertEqual(names[routine][4], "positions", branch)

    def test_the_calls_pass_the_third_position_alone_and_zero_for_unread_slots(self):
        # Each call site, in the branch of its procedure.
        calls = {"64-bit": [], "32-bit": []}
        branch = None
        for line in self.lines:
            stripped = line.strip()
            if stripped == BRANCH_CONDITION:
                branch = "64-bit"
            elif stripped == "#Else" and branch:
                branch = "32-bit"
            elif stripped == "#End If":
                branch = None
            elif branch and re.match(r"^QV72NL_\w+ ", stripped):
                name, arguments = stripped.split(" ", 1)
                calls[branch].append((name, [a.strip() for a in arguments.split(",")]))
        third = {"64-bit": "positions(3)", "32-bit": "positions(5)"}
        for branch, made in calls.items():
            self.assertEqual(sorted({name for name, _ in made}), list(ROUTINES), branch)
            for name, arguments in made:
                with self.subTest(branch=branch, call=name):
                    self.assertEqual(len(arguments), 7)
                    for argument, read in zip(arguments, self.table[name]):
                        if not read:
                            self.assertEqual(argument, "0")
                    if name == "QV72NL_ZEBAVMOLW":
                        self.assertEqual(arguments[4], third[branch])
                    elif name != "QV72NL_ZEBMOLWTS":
                        self.assertEqual(arguments[4], "positions(1)")

    def test_the_module_loads_the_dll_beside_the_workbook(self):
        for branch, lines in self.branches.items():
            self.assertIn("LoadLibraryW", declares(lines), branch)
        self.assertRegex(self.text, r'ThisWorkbook\.Path & Application\.PathSeparator & '
                                    r'"zebprops\.dll"')

    def test_it_defines_the_extensions_functions_with_their_arguments(self):
        defined = re.findall(r"^Public Function (\w+)\(([^)]*)\) As Variant$",
                             "\n".join(self.lines), re.MULTILINE)
        self.assertEqual(
            [(name, [p.split(" As ")[0] for p in parameters.split(", ")])
             for name, parameters in defined],
            [(f.name, [a.name for a in f.arguments]) for f in cell_functions.FUNCTIONS])
        self.assertIn("CVErr(xlErrValue)", self.text)


if __name__ == "__main__":
    unittest.main()
