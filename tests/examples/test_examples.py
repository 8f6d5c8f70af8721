"""The example hosts that docs/hosts.md shows, run as a user runs them: each
prints "name value unit" lines, and every value must be the bits the host
tool gives for the same state (`zebprops eval --format json`).

    python3 test_examples.py EXAMPLE COMMAND [ARG...]"""

import re
import subprocess
import sys
import unittest

from tool_reference import printed_values, tool_values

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
    "python": ALL_FIVE + ["viscosity_at_280", "viscosity_at_300", "viscosity_at_320"],
    "python_cffi": ALL_FIVE,
    "luajit": ALL_FIVE,
    "r": ALL_FIVE,
    "pascal": ALL_FIVE,
    "go": ALL_FIVE,
    "rust": ALL_FIVE,
    "dotnet": ALL_FIVE + ["viscosity_at_280", "viscosity_at_300", "viscosity_at_320"],
    "octave": ALL_FIVE + ["viscosity_at_280", "viscosity_at_300", "viscosity_at_320"],
    "scilab": ALL_FIVE + ["viscosity_at_280", "viscosity_at_300", "viscosity_at_320"],
}
UNITS = {"average_molecular_weight": "kg/kmol", "molecular_weight": "kg/kmol",
         "density": "kg/m3", "enthalpy": "kJ/mol", "viscosity": "Pa.s"}

EXAMPLE, COMMAND = None, None


def expected_value(name):
    prop, _, at = name.partition("_at_")
    return tool_values(float(at) if at else TEMPERATURE, COMPOSITION)[prop]


class Example(unittest.TestCase):
    def test_prints_the_library_values(self):
        done = subprocess.run(COMMAND, capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = printed_values(done.stdout)
        self.assertEqual([name for name, _, _ in lines], PRINTS[EXAMPLE], done.stdout)
        for name, value, unit in lines:
            with self.subTest(name=name):
                self.assertEqual(value.hex(), expected_value(name).hex(), done.stdout)
                self.assertEqual(unit, UNITS[re.sub(r"(_at)?_[0-9]+$", "", name)])


if __name__ == "__main__":
    EXAMPLE, COMMAND = sys.argv[1], sys.argv[2:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
