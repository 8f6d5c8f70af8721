"""scripts/run-all-tests.sh and scripts/install-dependencies.sh, run with
stand-ins first on PATH for every program they would start (cmake, bash,
python3, apt-get, dpkg-query, dpkg, sudo): each stand-in records how it was
called and succeeds, so no test here can ever start a real suite or
install anything, whatever the scripts do, and the tests still see what
would have run. Also: every suite of scripts/suites.sh is a workflow preset
with a test step or names its own command, and every such preset is a
suite."""

import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.environ["ZEBPROPS_SOURCE_DIR"]
SCRIPT = os.path.join(SOURCE, "scripts", "run-all-tests.sh")
STUBBED = ("cmake", "bash", "python3", "apt-get", "dpkg-query", "dpkg", "sudo")
# Passed as the closing line of a CTest run, so a stubbed suite passes.
STUB = """#!/bin/sh
printf '%s' "$(basename "$0")" >> "$ZEBPROPS_STUB_LOG"
for arg in "$@"; do printf ' %s' "$arg" >> "$ZEBPROPS_STUB_LOG"; done
echo >> "$ZEBPROPS_STUB_LOG"
case $(basename "$0") in
    dpkg-query) exit 1 ;;  # nothing is installed
    dpkg) exit 0 ;;
esac
echo "100% tests passed, 0 tests failed out of 1"
"""


def table():
    """{suite: command} as scripts/suites.sh gives them, in its order."""
    done = subprocess.run(
        ["/bin/bash", "-c", 'source scripts/suites.sh; for n in "${suite_names[@]}"; do '
         'echo "$n $(command_of "$n")"; done'],
        cwd=SOURCE, capture_output=True, text=True, check=True, timeout=60)
    return dict(line.split(" ", 1) for line in done.stdout.splitlines())


def probes_of(*suites):
    """The commands the suites probe for (not their checks, nor absolute paths)."""
    done = subprocess.run(
        ["/bin/bash", "-c", 'source scripts/suites.sh; for n in "$@"; do echo ${suite_probes[$n]}; done',
         "-", *suites], cwd=SOURCE, capture_output=True, text=True, check=True, timeout=60)
    return {probe for probe in done.stdout.split() if not probe.startswith((":", "/"))}


def packages_of(*suites):
    done = subprocess.run(
        ["/bin/bash", "-c", 'source scripts/suites.sh; for n in "$@"; do packages_of "$n"; done',
         "-", *suites], cwd=SOURCE, capture_output=True, text=True, check=True, timeout=60)
    return list(dict.fromkeys(done.stdout.split()))


# Suites that probe only for commands, which stand-ins satisfy.
CHOSEN = ("docs", "default", "release")


class Stubbed(unittest.TestCase):
    """The scripts in a copy of the tree's scripts/ (their logs go under it)
    with the stand-ins first on PATH."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="run-all-tests-")
        self.addCleanup(shutil.rmtree, self.work)
        self.tree = os.path.join(self.work, "tree")
        shutil.copytree(os.path.join(SOURCE, "scripts"), os.path.join(self.tree, "scripts"))
        stubs = os.path.join(self.work, "stubs")
        os.mkdir(stubs)
        # The chosen suites' probes pass on any machine.
        for name in set(STUBBED) | probes_of(*CHOSEN):
            path = os.path.join(stubs, name)
            with open(path, "w") as f:
                f.write(STUB)
            os.chmod(path, 0o755)
        self.log = os.path.join(self.work, "calls.log")
        open(self.log, "w").close()
        self.env = dict(os.environ, PATH=stubs + os.pathsep + os.environ["PATH"],
                        ZEBPROPS_STUB_LOG=self.log, ZEBPROPS_SUITES_AT_ONCE="2")

    def run_script(self, *args):
        return subprocess.run(["/bin/bash", os.path.join(self.tree, "scripts", "run-all-tests.sh"),
                               *args], cwd=self.tree, env=self.env, capture_output=True,
                              text=True, timeout=120)

    def calls(self):
        with open(self.log) as f:
            return f.read().splitlines()

    def test_refusals_name_every_suite_and_run_nothing(self):
        suites = list(table())
        self.assertIn("default", suites)
        for args in (["--no-install", "defualt"], ["--no-install", "default", "nosuchsuite"],
                     ["defualt"], ["--no-such-option"]):
            with self.subTest(args=args):
                done = self.run_script(*args)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stdout, "")
                self.assertEqual(self.calls(), [])
                if args != ["--no-such-option"]:
                    for suite in suites:
                        self.assertRegex(done.stderr, rf"(?<![\w-]){re.escape(suite)}(?![\w-])")

    def test_help_and_list_run_nothing(self):
        done = self.run_script("--help")
        self.assertEqual(done.returncode, 0)
        self.assertTrue(done.stdout.startswith("usage: scripts/run-all-tests.sh"), done.stdout)
        self.assertIn("--no-install", done.stdout)
        self.assertIn("--list", done.stdout)
        self.assertNotIn("#", done.stdout)

        done = self.run_script("--list")
        self.assertEqual(done.returncode, 0, done.stderr)
        listed = [line.split()[0] for line in done.stdout.splitlines()]
        self.assertEqual(listed, list(table()))
        for line in done.stdout.splitlines():
            self.assertGreater(len(line.split(None, 1)), 1, f"no description: {line!r}")
        self.assertEqual(self.calls(), [])

    def test_chosen_suites_run_their_table_commands_in_order(self):
        commands = table()
        chosen = list(CHOSEN)
        done = self.run_script("--no-install", *chosen)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        ran = sorted(self.calls())
        self.assertEqual(ran, sorted(commands[name] for name in chosen))
        started = re.findall(r"^=== suite (\S+) started: (.*)$", done.stdout, re.M)
        in_order = [name for name in commands if name in chosen]
        self.assertEqual(started, [(name, commands[name]) for name in in_order])
        self.assertIn("suites: 3 passed, 0 failed, 0 skipped", done.stdout)

    def test_installs_for_the_chosen_suites_only(self):
        done = self.run_script("docs", "default")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(self.calls()[0], "bash scripts/install-dependencies.sh docs default")

        open(self.log, "w").close()
        done = subprocess.run(["/bin/bash", os.path.join(self.tree, "scripts",
                                                         "install-dependencies.sh"), "fuzz"],
                              cwd=self.tree, env=self.env, capture_output=True, text=True,
                              timeout=120)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        installs = [call.split() for call in self.calls() if " install " in call]
        self.assertEqual(len(installs), 1, self.calls())
        asked = installs[0][installs[0].index("--no-install-recommends") + 1:]
        self.assertEqual(asked, packages_of("fuzz"))


class SuiteTable(unittest.TestCase):
    def test_every_suite_is_a_tested_workflow_or_names_its_command(self):
        with open(os.path.join(SOURCE, "CMakePresets.json")) as f:
            presets = json.load(f)
        tested = {workflow["name"] for workflow in presets["workflowPresets"]
                  if any(step["type"] == "test" for step in workflow["steps"])}
        preset_suites = set()
        for name, command in table().items():
            if command.startswith("cmake --workflow --preset "):
                self.assertEqual(command, f"cmake --workflow --preset {name}")
                self.assertIn(name, tested, f"suite {name} has no workflow preset with a test step")
                preset_suites.add(name)
        self.assertEqual(tested - preset_suites, set(),
                         "workflow presets with a test step that are no suite")

    def test_every_suite_needs_packages_that_exist_in_the_table(self):
        for name in table():
            with self.subTest(suite=name):
                self.assertNotEqual(packages_of(name), [])


if __name__ == "__main__":
    unittest.main()
