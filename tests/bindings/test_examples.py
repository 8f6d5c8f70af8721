"""The example hosts the README shows, run as a user runs them: each prints
"name value unit" lines, and every value must be the library's own bits."""

import os
import re
import subprocess
import sys
import unittest

from direct_calls import DirectCalls, bits

EXAMPLE = os.environ["ZEBPROPS_EXAMPLE"]
PROGRAM = os.environ["ZEBPROPS_EXAMPLE_PROGRAM"]
LIBRARY = os.environ["ZEBPROPS_LIBRARY"]

# The state every example stores.
TEMPERATURE = 298.15
COMPOSITION = [0.1, 0.2, 0.3, 0.4]

ALL_FIVE = ["average_molecular_weight", "density", "enthalpy", "viscosity",
            "molecular_weight_1", "molecular_weight_2", "molecular_weight_3",
            "molecular_weight_4"]
PRINTS = {
    "c_dlopen": ["viscosity", "molecular_weight_1", "molecular_weight_2",
                 "molecular_weight_3", "molecular_weight_4"],
    "c_linked": ["viscosity"],
    "cpp": ["density", "enthalpy"],
    "fortran": ALL_FIVE,
    "python": ALL_FIVE + ["viscosity_at_280", "viscosity_at_300", "viscosity_at_320"],
}
UNITS = {"average_molecular_weight": "kg/kmol", "molecular_weight": "kg/kmol",
         "density": "kg/m3", "enthalpy": "kJ/mol", "viscosity": "Pa.s"}


def command():
    if EXAMPLE == "python":
        return [sys.executable, PROGRAM]
    if EXAMPLE == "c_dlopen":
        return [PROGRAM, LIBRARY]
    return [PROGRAM]


def expected_value(direct, name):
    if name.startswith("molecular_weight_"):
        return direct.molecular_weights(4)[int(name[-1]) - 1]
    prop, _, at = name.partition("_at_")
    temperature = float(at) if at else TEMPERATURE
    if prop in ("average_molecular_weight", "density"):
        return getattr(direct, prop)(COMPOSITION)
    return getattr(direct, prop)(temperature, COMPOSITION)


class Example(unittest.TestCase):
    def test_prints_the_library_values(self):
        done = subprocess.run(command(), capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = [line.split() for line in done.stdout.splitlines()]
        self.assertEqual([line[0] for line in lines], PRINTS[EXAMPLE], done.stdout)
        direct = DirectCalls(LIBRARY)
        for name, value, unit in lines:
            with self.subTest(name=name):
                self.assertEqual(bits(float(value)), bits(expected_value(direct, name)), value)
                self.assertEqual(unit, UNITS[re.sub(r"(_at)?_[0-9]+$", "", name)])


if __name__ == "__main__":
    unittest.main()
