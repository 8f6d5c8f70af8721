"""What the loader and a user's old system see of the built shared library:
its machine, exports, SONAME, run-time dependencies, glibc version floor,
and the floating-point instructions it was compiled to. A cross build names
its own binutils and the processor it built for."""

import os
import re
import subprocess
import unittest

from floating_point_code import (check_a64_without_fused_multiply_add,
                                 check_sse2_without_fused_multiply_add)

from library_under_test import LIBRARY
from library_files import LINUX_LIBRARY
PROCESSOR = os.environ.get("ZEBPROPS_PROCESSOR", "x86_64")
NM = os.environ.get("ZEBPROPS_NM") or "nm"
READELF = os.environ.get("ZEBPROPS_READELF") or "readelf"
OBJDUMP = os.environ.get("ZEBPROPS_OBJDUMP") or "objdump"

ROUTINES = ["QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS", "QV72NL_ZEBENTH", "QV72NL_ZEBMOLWTS",
            "QV72NL_ZEBVISC"]
# The oldest enterprise systems users run.
GLIBC_FLOOR = (2, 17)

# For each processor: the ELF machine, the oldest version of pow its glibc
# has (the one the library binds to), and the instruction check.
TARGETS = {
    "x86_64": ("Advanced Micro Devices X86-64", "2.2.5", check_sse2_without_fused_multiply_add),
    "aarch64": ("AArch64", "2.17", check_a64_without_fused_multiply_add),
}
MACHINE, POW_BASELINE, CHECK_ARITHMETIC = TARGETS[PROCESSOR]


def tool(*args):
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout


class LinuxLibrary(unittest.TestCase):
    def test_built_for_the_target_machine(self):
        header = tool(READELF, "-h", LIBRARY)
        self.assertRegex(header, r"Class:\s+ELF64\n")
        self.assertRegex(header, r"Machine:\s+" + re.escape(MACHINE) + r"\n")

    def test_exports_exactly_the_five_routines(self):
        names = [line.split()[-1] for line in tool(NM, "-D", "--defined-only", LIBRARY)
                 .splitlines() if line.strip()]
        self.assertEqual(sorted(names), ROUTINES)

    def test_soname_and_link(self):
        dynamic = tool(READELF, "-d", LIBRARY)
        self.assertRegex(dynamic, r"\(SONAME\)\s+Library soname: \[libzebprops\.so\.1\]")
        self.assertEqual(os.path.basename(LIBRARY), LINUX_LIBRARY)
        link = os.path.join(os.path.dirname(LIBRARY), "libzebprops.so")
        self.assertEqual(os.readlink(link), LINUX_LIBRARY)

    def test_needs_the_c_and_math_libraries_only(self):
        # libc is named although no routine calls into it (Debian wants a
        # shared library linked against libc).
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                            tool(READELF, "-d", LIBRARY))
        self.assertEqual(sorted(needed), ["libc.so.6", "libm.so.6"])

    def test_glibc_symbols_are_at_most_2_17(self):
        versions = re.findall(r"\(GLIBC_([0-9.]+)\)", tool(OBJDUMP, "-T", LIBRARY))
        self.assertTrue(versions)
        for version in versions:
            parts = tuple(int(p) for p in version.split("."))[:2]
            self.assertLessEqual(parts, GLIBC_FLOOR, "GLIBC_" + version)

    def test_pow_is_bound_to_its_oldest_version(self):
        bindings = re.findall(r"\((GLIBC_[0-9.]+)\)\s+pow$", tool(OBJDUMP, "-T", LIBRARY),
                              re.MULTILINE)
        self.assertEqual(bindings, ["GLIBC_" + POW_BASELINE])

    def test_arithmetic_has_no_fused_multiply_add(self):
        CHECK_ARITHMETIC(self, OBJDUMP, LIBRARY)


if __name__ == "__main__":
    unittest.main()
