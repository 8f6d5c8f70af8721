"""Fortran hosts compared bit for bit with the host tool's values.

    python3 test_fortran_hosts.py interface PROGRAM
        the module interface test: its own exact checks must pass, and the
        documented example's calls it ends with must print the tool's bits
    python3 test_fortran_hosts.py legacy PROGRAM
        a fixed-form legacy host (through the name library, or the same
        calls compiled with the module) fed a table of states
    python3 test_fortran_hosts.py installed
        the legacy host built against the prefix $ZEBPROPS_PREFIX, with the
        flags of pkg-config's zebprops-fortran and with CMake's
        zebprops::fortran, each fed the same table"""

import os
import shlex
import shutil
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


HERE = os.path.dirname(os.path.abspath(__file__))


def run(program, stdin="", env=None):
    return subprocess.run([program], input=stdin, capture_output=True, text=True, timeout=60,
                          env=env)


def checked(*args, **kwargs):
    """A command's standard output; all its output in the failure if it fails."""
    done = subprocess.run(args, capture_output=True, text=True, timeout=300, **kwargs)
    if done.returncode != 0:
        raise AssertionError(f"{shlex.join(args)} exited {done.returncode}\n"
                             f"{done.stdout}{done.stderr}")
    return done.stdout


def states_input():
    return "".join(f"{len(x)} {t!r} " + " ".join(repr(e) for e in x) + "\n" for t, x in STATES)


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

    def assert_legacy_host(self, program, env=None):
        done = run(program, states_input(), env)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = printed_values(done.stdout)
        for temperature, composition in STATES:
            count = 4 + len(composition)
            state_lines, lines = lines[:count], lines[count:]
            self.assert_tool_bits(state_lines, temperature, composition)
        self.assertEqual(lines, [], "lines beyond the states fed in")

    def test_legacy(self):
        self.assert_legacy_host(PROGRAM)

    def test_installed(self):
        prefix = os.environ["ZEBPROPS_PREFIX"]
        libdir = os.path.join(prefix, os.environ["ZEBPROPS_INSTALL_LIBDIR"])
        work = os.environ["ZEBPROPS_FORTRAN_WORK"]
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        with self.subTest("pkg-config zebprops-fortran"):
            env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(libdir, "pkgconfig"))
            flags = shlex.split(checked(os.environ["ZEBPROPS_PKG_CONFIG"], "--libs",
                                        "zebprops-fortran", env=env))
            program = os.path.join(work, "legacy_host")
            checked(os.environ["ZEBPROPS_FORTRAN_COMPILER"], "-std=legacy",
                    os.path.join(HERE, "legacy_host.f"), *flags, "-o", program)
            self.assert_legacy_host(program, dict(os.environ, LD_LIBRARY_PATH=libdir))
        with self.subTest("CMake zebprops::fortran"):
            build = os.path.join(work, "cmake")
            checked(os.environ["CMAKE_COMMAND"], "-S", os.path.join(HERE, "fortran_consumer"),
                    "-B", build, "-DCMAKE_PREFIX_PATH=" + prefix,
                    "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF",
                    "-DCMAKE_Fortran_COMPILER=" + os.environ["ZEBPROPS_FORTRAN_COMPILER"])
            checked(os.environ["CMAKE_COMMAND"], "--build", build)
            # The run path CMake gives the program finds the installed library.
            env = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
            self.assert_legacy_host(os.path.join(build, "legacy_host"), env)


if __name__ == "__main__":
    MODE, PROGRAM = sys.argv[1], (sys.argv[2:] or [None])[0]
    unittest.main(argv=[sys.argv[0], f"FortranHost.test_{MODE}"], verbosity=2)
