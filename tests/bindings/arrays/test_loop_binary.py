"""What the loader sees of the built array loop: its six entry points (the
loop's three and the inverse's three) and nothing else, its SONAME, the
libraries it needs (the zebprops library, found beside it, and libc) and
the glibc floor the library keeps."""

import os
import re
import subprocess
import unittest

from library_under_test import LIBRARY  # noqa: F401 (prints it)
from library_files import LINUX_LIBRARY

LOOP = os.environ["ZEBPROPS_ARRAYS_LIBRARY"]
NM = os.environ.get("ZEBPROPS_NM") or "nm"
READELF = os.environ.get("ZEBPROPS_READELF") or "readelf"
OBJDUMP = os.environ.get("ZEBPROPS_OBJDUMP") or "objdump"
GLIBC_FLOOR = (2, 17)


def tool(*args):
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout


class LoopBinary(unittest.TestCase):
    def test_exports_exactly_its_six_entry_points(self):
        names = [line.split()[-1] for line in tool(NM, "-D", "--defined-only", LOOP)
                 .splitlines() if line.strip()]
        self.assertEqual(sorted(names), [
            "zebprops_arrays_apply", "zebprops_arrays_apply_code", "zebprops_arrays_apply_code_r",
            "zebprops_arrays_temperature_from_enthalpy",
            "zebprops_arrays_temperature_from_enthalpy_apply",
            "zebprops_arrays_temperature_from_enthalpy_linked"])

    def test_soname_needs_and_run_path(self):
        dynamic = tool(READELF, "-d", LOOP)
        self.assertRegex(dynamic, r"\(SONAME\)\s+Library soname: \[libzebprops_arrays\.so\.1\]")
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
        self.assertEqual(sorted(needed), sorted(["libc.so.6", LINUX_LIBRARY]))
        self.assertEqual(re.findall(r"\((?:RPATH|RUNPATH)\)\s+Library \w+: \[([^\]]*)\]",
                                    dynamic), ["$ORIGIN"])

    def test_glibc_symbols_are_at_most_the_floor(self):
        for version in re.findall(r"\(GLIBC_([0-9.]+)\)", tool(OBJDUMP, "-T", LOOP)):
            parts = tuple(int(p) for p in version.split("."))[:2]
            self.assertLessEqual(parts, GLIBC_FLOOR, "GLIBC_" + version)


if __name__ == "__main__":
    unittest.main()
