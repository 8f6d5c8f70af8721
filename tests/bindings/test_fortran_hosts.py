"""Fortran hosts compared bit for bit with the host tool's values.

    python3 test_fortran_hosts.py interface PROGRAM
        the module interface test: its own exact checks must pass, and the
        documented example's calls it ends with must print the tool's bits
    python3 test_fortran_hosts.py legacy PROGRAM
        a fixed-form legacy host (through the name library, or the same
        calls compiled with the module) fed a table of states"""

import subprocess
import sys
import unittest

from tool_reference import printed_values, tool_values

# States "N T X(1) .. X(N)" for the legacy host: every count, scales other
# than fractions, entries of zero, a signed zero, a subnormal-free tiny one.
STATES = [
    (298.15, [0.1, 0.2, 0.3, 0.4]),
    (264.2200012207031, [1.0]),
    (350.5, [3.0, 1.0]),
    (1999.9, [1e-300, 2.5, 7.0]),
    (250.0, [-0.0, 1.0, 0.0, 2.0]),
    (310.0, [0.25, 0.25, 0.25, 0.25]),
    (273.15, [0.0, 0.0, 5.0, 0.0]),
]
EXAMPLE_STATE = STATES[0]

MODE, PROGRAM = None, None


def run(program, stdin=""):
    return subprocess.run([program], input=stdin, capture_output=True, text=True, timeout=60)


class FortranHost(unittest.TestCase):
    def assert_tool_bits(self, lines, temperature, composition):
        want = tool_values(temperature, composition)
        self.assertEqual([name for name, _, _ in lines], list(want))
        for name, value, _ in lines:
            with self.subTest(temperature=temperature, composition=composition, name=name):
                self.assertEqual(value.hex(), float(want[name]).hex())

    def test_interface(self):
        done = run(PROGRAM)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stderr, r"^[0-9]+ checks passed\n$")
        self.assert_tool_bits(printed_values(done.stdout), *EXAMPLE_STATE)

    def test_legacy(self):
        stdin = "".join(f"{len(x)} {t!r} " + " ".join(repr(e) for e in x) + "\n"
                        for t, x in STATES)
        done = run(PROGRAM, stdin)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = printed_values(done.stdout)
        for temperature, composition in STATES:
            count = 4 + len(composition)
            state_lines, lines = lines[:count], lines[count:]
            self.assert_tool_bits(state_lines, temperature, composition)
        self.assertEqual(lines, [], "lines beyond the states fed in")


if __name__ == "__main__":
    MODE, PROGRAM = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], f"FortranHost.test_{MODE}"], verbosity=2)
