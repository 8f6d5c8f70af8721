"""The extension's own logic, without an office, on facts given rather than
found: which library the add-in picks for a process of each system,
machine and pointer size; which file the builder takes as each platform's
library, on a small header of each kind; and what the functions make of
each kind of cell argument, including those no one office version passes
(an empty cell as None or as "")."""

import os
import sys
import tempfile
import unittest
from types import SimpleNamespace
from unittest import mock

import library_under_test  # noqa: F401  (prints the build's library, which these leave alone)

SOURCE = os.environ["ZEBPROPS_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "bindings", "libreoffice"))
import build_oxt  # noqa: E402
import cell_arguments  # noqa: E402
import platforms  # noqa: E402

# (sys.platform, platform.machine(), sysconfig.get_platform(), pointer bits)
# of a process -> the extension's folder of its library, None for none.
PLATFORM_CHOICES = (
    (("linux", "x86_64", "linux-x86_64", 64), "linux-x86_64"),
    (("linux", "aarch64", "linux-aarch64", 64), "linux-aarch64"),
    (("linux", "arm64", "linux-aarch64", 64), "linux-aarch64"),
    (("win32", "AMD64", "win-amd64", 64), "windows-x86_64"),
    # 32-bit Office on 64-bit Windows: the machine is the system's.
    (("win32", "AMD64", "win32", 32), "windows-x86"),
    (("win32", "x86", "win32", 32), "windows-x86"),
    # Refusals: a 32-bit process on a 64-bit Linux, 32-bit machines, systems
    # and machines the extension has no library for.
    (("linux", "x86_64", "linux-x86_64", 32), None),
    (("linux", "i686", "linux-i686", 32), None),
    (("linux", "aarch64", "linux-aarch64", 32), None),
    (("linux", "armv7l", "linux-armv7l", 32), None),
    (("win32", "ARM64", "win-arm64", 64), None),
    (("darwin", "arm64", "macosx-11.0-arm64", 64), None),
    (("darwin", "x86_64", "macosx-10.9-x86_64", 64), None),
    (("freebsd14", "amd64", "freebsd-14.0-amd64", 64), None),
)


def running_platform_of(system, machine, build, bits):
    """platforms.running_platform() in a process of which Python reports
    these facts."""
    with mock.patch.object(platforms, "sys", SimpleNamespace(platform=system)), \
            mock.patch.object(platforms, "platform", SimpleNamespace(machine=lambda: machine)), \
            mock.patch.object(platforms, "sysconfig", SimpleNamespace(get_platform=lambda: build)), \
            mock.patch.object(platforms, "struct",
                              SimpleNamespace(calcsize=lambda code: {"P": bits // 8}[code])):
        return platforms.running_platform()


class PlatformChoice(unittest.TestCase):
    def test_each_process_gets_its_platforms_library_or_none(self):
        for facts, folder in PLATFORM_CHOICES:
            with self.subTest(facts=facts):
                where = running_platform_of(*facts)
                member = platforms.library_of(where)
                self.assertEqual(member and member.split("/")[-1], folder, where)
                if folder is None:
                    # The refusal names the platform found.
                    self.assertTrue(platforms.name_of(where))

    def test_every_platform_carried_is_chosen_by_one_row(self):
        chosen = {running_platform_of(*facts) for facts, folder in PLATFORM_CHOICES if folder}
        self.assertEqual(chosen, set(platforms.LIBRARIES))


def elf(machine):
    """The start of a 64-bit little-endian ELF shared object."""
    ident = b"\x7fELF" + bytes([2, 1, 1]) + bytes(9)
    return ident + (3).to_bytes(2, "little") + machine.to_bytes(2, "little") + bytes(44)


def pe(machine):
    """The start of a PE file: the DOS header pointing at 0x40, the PE
    signature and the COFF header's machine."""
    dos = b"MZ" + bytes(0x3A) + (0x40).to_bytes(4, "little")
    return dos + b"PE\0\0" + machine.to_bytes(2, "little") + bytes(18)


# Each kind's header, by the numbers of the ELF and PE formats, and the
# folder whose library it is.
HEADERS = {
    "ELF x86-64": (elf(62), "linux-x86_64"),
    "ELF aarch64": (elf(183), "linux-aarch64"),
    "PE x64": (pe(0x8664), "windows-x86_64"),
    "PE x86": (pe(0x14C), "windows-x86"),
    # Of none: 32-bit ARM, ARM64 Windows, and no library at all.
    "ELF arm": (elf(40), None),
    "PE arm64": (pe(0xAA64), None),
    "text": (b"#!/bin/sh\n" + bytes(64), None),
    "a DOS header alone": (b"MZ" + bytes(0x3A) + (0x40).to_bytes(4, "little"), None),
}


class LibraryCheck(unittest.TestCase):
    def test_each_header_is_the_library_of_its_platform_only(self):
        folders = sorted(build_oxt.FOLDERS)
        self.assertEqual(folders, sorted(f for _, f in HEADERS.values() if f))
        with tempfile.TemporaryDirectory() as scratch:
            for kind, (header, own) in HEADERS.items():
                path = os.path.join(scratch, kind.replace(" ", "-"))
                with open(path, "wb") as f:
                    f.write(header)
                for folder in folders:
                    with self.subTest(kind, as_platform=folder):
                        problem = build_oxt.library_problem(folder, path)
                        if folder == own:
                            self.assertIsNone(problem)
                        else:
                            self.assertIn(f"is not a library for {folder}", problem)


# Cell arguments as Calc hands them over, rows of values, and what the
# functions make of them: a list of compositions, or the refusal's words.
COMPOSITIONS = (
    (((0.1, 0.2, 0.3, 0.4),), None, [[0.1, 0.2, 0.3, 0.4]]),
    (((0.5,),), None, [[0.5]]),
    (((0.1,), (0.2,), (0.7,)), None, [[0.1, 0.2, 0.7]]),
    (((1.0, 2.0), (3.0, 4.0)), None, [[1.0, 2.0], [3.0, 4.0]]),
    # With one temperature, or as many as the block has rows.
    (((1.0, 2.0), (3.0, 4.0)), 1, [[1.0, 2.0, 3.0, 4.0]]),
    (((1.0, 2.0), (3.0, 4.0)), 2, [[1.0, 2.0], [3.0, 4.0]]),
    (((1.0, 2.0), (3.0, 4.0)), 3, [[1.0, 2.0, 3.0, 4.0]]),
    (((0.0, -1.0, 0.0),), None, [[0.0, -1.0, 0.0]]),
    (((1, 2),), None, [[1.0, 2.0]]),
    (((None,),), None, "composition entry 1 is an empty cell"),
    ((("",),), None, "composition entry 1 is an empty cell"),
    (((0.1, None, 0.3),), None, "composition entry 2 is an empty cell"),
    (((0.1, ""),), None, "composition entry 2 is an empty cell"),
    (((None, None),), None, "composition entry 1 is an empty cell"),
    (((0.1, "0.3"),), None, "composition entry 2 is not a number: '0.3'"),
    (((True,),), None, "composition entry 1 is not a number: True"),
    (((0.5, False),), None, "composition entry 2 is not a number: False"),
    ((((0.1, 0.2),),), None, "composition entry 1 is not a number: (0.1, 0.2)"),
    (((1.0, 2.0), (None, 4.0)), None, "composition row 2 entry 1 is an empty cell"),
    (((1.0, 2.0), (3.0, "")), 2, "composition row 2 entry 2 is an empty cell"),
    ((), None, "composition has 0 cells; it takes 1 to 4"),
    (((),), None, "composition has 0 cells; it takes 1 to 4"),
    (((0.1,) * 5,), None, "composition has 5 cells; it takes 1 to 4"),
    (((0.1,),) * 5, None, "composition has 5 cells; it takes 1 to 4"),
    (((0.1,) * 4,) * 3, 2, "composition has 12 cells; it takes 1 to 4"),
    (((0.1, 0.2), (0.3,)), None, "composition: its rows have [1, 2] cells"),
)
TEMPERATURES = (
    (((298.15,),), ((1, 1), [298.15])),
    (((250.0, 300.0, 350.0),), ((1, 3), [250.0, 300.0, 350.0])),
    (((1.0, 2.0), (3.0, 4.0), (5.0, 6.0)), ((3, 2), [1.0, 2.0, 3.0, 4.0, 5.0, 6.0])),
    (((-0.0,),), ((1, 1), [-0.0])),
    (((None,),), "temperature must be one number, not None"),
    ((("",),), "temperature must be one number, not ''"),
    ((("298.15",),), "temperature must be one number, not '298.15'"),
    (((True,),), "temperature must be one number, not True"),
    (((300.0, "warm"),), "temperature entry 2 is not a number: 'warm'"),
    (((300.0, None),), "temperature entry 2 is an empty cell"),
    ((), "temperature is no cell"),
    (((),), "temperature is no cell"),
    (((1.0, 2.0), (3.0,)), "temperature: its rows have [1, 2] cells"),
)
COUNTS = (
    (((4.0,),), 4), (((1.0,),), 1), (((2,),), 2),
    (((0.0,),), "count must be an integer from 1 to 4, not 0.0"),
    (((5.0,),), "count must be an integer from 1 to 4, not 5.0"),
    (((2.5,),), "count must be an integer from 1 to 4, not 2.5"),
    (((-1.0,),), "count must be an integer from 1 to 4, not -1.0"),
    (((float("nan"),),), "count must be an integer from 1 to 4, not nan"),
    (((float("inf"),),), "count must be an integer from 1 to 4, not inf"),
    (((None,),), "count must be one number, not None"),
    ((("",),), "count must be one number, not ''"),
    ((("two",),), "count must be one number, not 'two'"),
    (((True,),), "count must be one number, not True"),
    (((1.0, 2.0),), "count must be one number, not '2 cells'"),
    ((), "count must be one number, not '0 cells'"),
)


class CellArguments(unittest.TestCase):
    def check(self, convert, cases):
        for *given, expected in cases:
            with self.subTest(given=given):
                if isinstance(expected, str):
                    with self.assertRaises(cell_arguments.Refused) as refused:
                        convert(*given)
                    # One style: the prefix, the argument, the entry.
                    self.assertEqual(str(refused.exception), "zebprops: " + expected)
                else:
                    # floats, as the library is handed them, with their sign
                    self.assertEqual(repr(convert(*given)), repr(expected))

    def test_compositions(self):
        self.check(cell_arguments.compositions, COMPOSITIONS)

    def test_temperatures(self):
        self.check(cell_arguments.temperatures, TEMPERATURES)

    def test_counts(self):
        self.check(cell_arguments.count, COUNTS)

    def test_states_pair_temperatures_with_one_composition_or_one_a_row(self):
        column = ((250.0,), (300.0,))
        cases = (
            (column, ((0.3, 0.7),), ((2, 1), [(250.0, [0.3, 0.7]), (300.0, [0.3, 0.7])])),
            (column, ((0.3, 0.7), (0.6, 0.4)),
             ((2, 1), [(250.0, [0.3, 0.7]), (300.0, [0.6, 0.4])])),
            (((298.15,),), ((0.3, 0.7), (0.6, 0.4)), ((1, 1), [(298.15, [0.3, 0.7, 0.6, 0.4])])),
            (column, ((0.1,) * 4,) * 3, "composition has 12 cells; it takes 1 to 4"),
            (column, ((0.3, None),), "composition entry 2 is an empty cell"),
        )
        self.check(cell_arguments.states, cases)

    def test_results_come_back_in_the_shape_asked(self):
        results = [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]
        self.assertEqual(cell_arguments.in_shape(results, (2, 3)),
                         ((1.0, 2.0, 3.0), (4.0, 5.0, 6.0)))
        self.assertEqual(cell_arguments.in_shape(results, (6, 1)),
                         ((1.0,), (2.0,), (3.0,), (4.0,), (5.0,), (6.0,)))
        self.assertEqual(cell_arguments.in_shape([7.0], (1, 1)), ((7.0,),))


if __name__ == "__main__":
    unittest.main()
