"""What the loader and a user's old system see of the built shared library:
its exports, SONAME, run-time dependencies, glibc version floor, and the
floating-point instructions it was compiled to."""

import os
import re
import subprocess
import unittest

from floating_point_code import check_sse2_without_fused_multiply_add

LIBRARY = os.environ["ZEBPROPS_LIBRARY"]
ROUTINES = ["QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS", "QV72NL_ZEBENTH", "QV72NL_ZEBMOLWTS",
            "QV72NL_ZEBVISC"]
# The oldest enterprise systems users run.
GLIBC_FLOOR = (2, 17)


def tool(*args):
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout


class LinuxLibrary(unittest.TestCase):
    def test_exports_exactly_the_five_routines(self):
        names = [line.split()[-1] for line in tool("nm", "-D", "--defined-only", LIBRARY)
                 .splitlines() if line.strip()]
        self.assertEqual(sorted(names), ROUTINES)

    def test_soname_and_link(self):
        dynamic = tool("readelf", "-d", LIBRARY)
        self.assertRegex(dynamic, r"\(SONAME\)\s+Library soname: \[libzebprops\.so\.1\]")
        self.assertEqual(os.path.basename(LIBRARY), "libzebprops.so.1")
        link = os.path.join(os.path.dirname(LIBRARY), "libzebprops.so")
        self.assertEqual(os.readlink(link), "libzebprops.so.1")

    def test_needs_the_c_and_math_libraries_only(self):
        # libc is named although no routine calls into it (Debian wants a
        # shared library linked against libc).
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                            tool("readelf", "-d", LIBRARY))
        self.assertEqual(sorted(needed), ["libc.so.6", "libm.so.6"])

    def test_glibc_symbols_are_at_most_2_17(self):
        versions = re.findall(r"\(GLIBC_([0-9.]+)\)", tool("objdump", "-T", LIBRARY))
        self.assertTrue(versions)
        for version in versions:
            parts = tuple(int(p) for p in version.split("."))[:2]
            self.assertLessEqual(parts, GLIBC_FLOOR, "GLIBC_" + version)

    def test_arithmetic_is_sse2_without_fused_multiply_add(self):
        check_sse2_without_fused_multiply_add(self, "objdump", LIBRARY)

if __name__ == "__main__":
    unittest.main()
