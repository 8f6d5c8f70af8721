"""Every test works on the library its build made, whatever the caller's
environment says. A part of the suite (GoogleTest programs, the tool's
tests, the Python package, hosts in C, Python, R, Fortran, C#, Scilab and
Octave) is run again by CTest with $ZEBPROPS_LIBRARY and
$ZEBPROPS_TEST_LIBRARY both pointing at a copy of libm under the library's
own file name, as a user who exported the variable for another copy would
have it. Each test must pass and must print that it loaded the built
library, and none may name the copy."""

import os
import re
import shutil
import subprocess
import sys
import unittest

ENV = os.environ
BUILD = ENV["ZEBPROPS_BUILD_DIR"]
BUILT = ENV["ZEBPROPS_BUILT_LIBRARY"]
WORK = ENV["ZEBPROPS_CHOICE_WORK"]
# Anchored names: the GoogleTest groups by prefix, the others whole.
CHOSEN = [r"ExactValues\..*", r"GoldenSweep\.EveryCallGivesTheRecordedBits",
          r"Sandbox\.EveryRoutineRunsWithoutSystemCallOrAllocation", "binary_interface",
          "tool_eval", "python_package", "python_numpy", "example_c_dlopen", "example_python",
          "example_r", "fortran_legacy_host", "dotnet_mixture", "scilab_functions",
          "octave_gateway"]


class TestsNameTheirLibrary(unittest.TestCase):
    def test_an_exported_library_changes_nothing(self):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        libm = subprocess.run([ENV.get("CC", "cc"), "-print-file-name=libm.so.6"],
                              capture_output=True, text=True, check=True).stdout.strip()
        other = os.path.join(WORK, os.path.basename(BUILT))
        shutil.copy(libm, other)
        env = {**ENV, "ZEBPROPS_LIBRARY": other, "ZEBPROPS_TEST_LIBRARY": other}
        done = subprocess.run(
            # Without the suite's own set-up and clean-up, which the run
            # around this one does.
            [ENV["CTEST_COMMAND"], "--test-dir", BUILD, "-V", "-FA", "^zebprops_suite$",
             "-R", "^(" + "|".join(CHOSEN) + ")$"],
            env=env, capture_output=True, text=True, timeout=600)
        out = done.stdout + done.stderr
        self.assertEqual(done.returncode, 0, out)

        names = dict(re.findall(r"^\s*Start\s+(\d+): (.+)$", out, re.M))
        self.assertGreaterEqual(len(names), len(CHOSEN), out)
        loaded = {}
        for number, path in re.findall(r"^(\d+): library under test: (\S+)$", out, re.M):
            loaded.setdefault(names.get(number, number), set()).add(path)
        print(f"{len(names)} tests run with ZEBPROPS_LIBRARY={other}", file=sys.stderr)
        for name in sorted(names.values()):
            with self.subTest(test=name):
                self.assertEqual(loaded.get(name), {BUILT}, f"{name} named {loaded.get(name)}")
        self.assertNotIn(other + "\n", out.replace(f"ZEBPROPS_LIBRARY={other}", ""))


if __name__ == "__main__":
    unittest.main()
