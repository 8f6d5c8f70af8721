"""scripts/run-all-tests.sh refuses what it cannot do before it installs or
builds anything: an unknown suite or option is status 2 with the list of
suites, and --help prints the usage kept in the script."""

import os
import re
import subprocess
import unittest

SCRIPT = os.path.join(os.environ["ZEBPROPS_SOURCE_DIR"], "scripts", "run-all-tests.sh")


def run(*args):
    return subprocess.run(["bash", SCRIPT, *args], capture_output=True, text=True, timeout=60)


def suites_in_script():
    with open(SCRIPT) as f:
        return re.search(r"^suites=\(([^)]*)\)", f.read(), re.M).group(1).split()


class Arguments(unittest.TestCase):
    def test_refusals_name_every_suite(self):
        suites = suites_in_script()
        self.assertIn("default", suites)
        for args in (["--no-install", "defualt"], ["--no-install", "default", "nosuchsuite"],
                     ["--no-such-option"]):
            with self.subTest(args=args):
                done = run(*args)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stdout, "")
                for suite in suites:
                    self.assertRegex(done.stderr, rf"(?<![\w-]){re.escape(suite)}(?![\w-])")

    def test_help_is_the_usage(self):
        done = run("--help")
        self.assertEqual(done.returncode, 0)
        self.assertTrue(done.stdout.startswith("usage: scripts/run-all-tests.sh"), done.stdout)
        self.assertIn("--no-install", done.stdout)
        self.assertIn(" ".join(suites_in_script()), done.stdout)
        self.assertNotIn("#", done.stdout)


if __name__ == "__main__":
    unittest.main()
