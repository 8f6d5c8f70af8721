"""zebprops.exe under wine: it finds zebprops.dll beside itself, prints the
same values as the Linux build (the viscosity within a few units in the
last place, since it goes through the C runtime's pow), and reports a
library it cannot load."""

import json
import os
import struct
import subprocess
import tempfile
import unittest

TOOL = os.environ["ZEBPROPS_TOOL"]
DLL = os.environ["ZEBPROPS_DLL"]
EMULATOR = os.environ["ZEBPROPS_EMULATOR"].split("|")

MOLECULAR_WEIGHTS = [106.16799926757812, 120.19499969482422, 106.16799926757812,
                     106.16799926757812]

# What the Linux build prints for these states.
LINUX = [
    ((264.2200012207031, [1, 0, 0, 0]),
     {"average_molecular_weight": 106.16799926757812, "density": 867,
      "enthalpy": -1.005063915152214, "viscosity": 0.001}),
    ((298.15, [0.25, 0.25, 0.25, 0.25]),
     {"average_molecular_weight": 109.67474937438965, "density": 863.4520388677411,
      "enthalpy": 3.326176421638725, "viscosity": 0.0006308347854663806}),
    ((210, [3, 1, 4, 1.5]),
     {"average_molecular_weight": 107.64452562834086, "density": 864.2321148642563,
      "enthalpy": -52.94409460115494, "viscosity": 0.026722731157584646}),
]


def run(*args, cwd=None):
    return subprocess.run([*EMULATOR, TOOL, *args], capture_output=True, text=True,
                          cwd=cwd, timeout=120)


def ulps_between(a, b):
    x, y = (struct.unpack("<q", struct.pack("<d", v))[0] for v in (a, b))
    return abs(x - y)


def eval_args(temperature, composition, *more):
    return ["eval", "--temperature", repr(temperature),
            "--composition", ",".join(repr(x) for x in composition), *more]


class WindowsTool(unittest.TestCase):
    def test_values_are_those_of_the_linux_build(self):
        for (temperature, composition), want in LINUX:
            done = run(*eval_args(temperature, composition, "--format", "json"))
            self.assertEqual(done.returncode, 0, done.stderr)
            out = json.loads(done.stdout)
            self.assertEqual(out["molecular_weights"], MOLECULAR_WEIGHTS)
            for key in ("average_molecular_weight", "density", "enthalpy"):
                self.assertEqual(float(out[key]).hex(), float(want[key]).hex(),
                                 f"{key} at {temperature}")
            self.assertLessEqual(ulps_between(out["viscosity"], want["viscosity"]), 4,
                                 f"viscosity at {temperature}")
        # The exact case holds bit for bit.
        self.assertEqual(float(json.loads(run(*eval_args(264.2200012207031, [1, 0, 0, 0],
                                                         "--format", "json")).stdout)
                               ["viscosity"]).hex(), (0.001).hex())

    def test_finds_the_dll_beside_itself_from_any_directory(self):
        with tempfile.TemporaryDirectory() as elsewhere:
            done = run(*eval_args(298.15, [0.25, 0.25, 0.25, 0.25]), cwd=elsewhere)
        self.assertEqual(done.returncode, 0, done.stderr)
        names = [line.split()[0] for line in done.stdout.splitlines() if line.strip()]
        self.assertEqual(names[0], "property")
        self.assertIn("viscosity", names)

    def test_loads_a_library_given_by_windows_path(self):
        windows_path = "Z:" + os.path.abspath(DLL).replace("/", "\\")
        done = run("--library", windows_path, *eval_args(300, [1], "--format", "json"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(json.loads(done.stdout)["molecular_weights"], MOLECULAR_WEIGHTS[:1])

    def test_reports_a_library_it_cannot_load(self):
        done = run("--library", "no-such-zebprops.dll", *eval_args(300, [1]))
        self.assertEqual(done.returncode, 2)
        self.assertIn("cannot load library no-such-zebprops.dll", done.stderr)
        self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    unittest.main()
