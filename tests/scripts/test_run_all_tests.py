"""scripts/run-all-tests.sh and scripts/install-dependencies.sh, run with
stand-ins first on PATH for every program they would start (cmake, bash,
python3, apt-get, dpkg-query, dpkg, sudo): each stand-in records how it was
called and succeeds or fails as the test says, so no test here can ever
start a real suite or install anything, whatever the scripts do, and the
tests still see what would have run and how the runner reports it. Also:
every suite of scripts/suites.sh is a workflow preset with a test step or
names its own command, and every such preset is a suite."""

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
# Each stand-in records its command line, and a workflow the jobs it was
# handed. A workflow writes CTest's JUnit file where the test presets put
# it: two tests, the second of status $ZEBPROPS_STUB_SECOND (run unless
# set). A command listed in $ZEBPROPS_STUB_FAILS (one a line) exits 1, and
# a failing workflow's second test fails.
STUB = r"""#!/bin/sh
called="$(basename "$0")$(for arg in "$@"; do printf ' %s' "$arg"; done)"
echo "$called" >> "$ZEBPROPS_STUB_LOG"
case $(basename "$0") in
    # Nothing is installed, unless $ZEBPROPS_STUB_STATUS gives every
    # package's status.
    dpkg-query) [ -n "${ZEBPROPS_STUB_STATUS-}" ] && printf '%s' "$ZEBPROPS_STUB_STATUS"; exit $? ;;
    dpkg) exit 0 ;;
esac
status=0 second=${ZEBPROPS_STUB_SECOND:-run}
if printf '%s\n' "${ZEBPROPS_STUB_FAILS-}" | grep -qxF -e "$called"; then
    status=1 second=fail
fi
if [ "$1" = --workflow ]; then
    echo "$3 $CMAKE_BUILD_PARALLEL_LEVEL $CTEST_PARALLEL_LEVEL" >> "$ZEBPROPS_STUB_LOG.jobs"
    mkdir -p build/logs
    printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<testsuite name="stand-in"' \
        '	tests="2"' '	>' \
        '	<testcase name="first" classname="first" time="0.1" status="run">' \
        '	</testcase>' \
        "	<testcase name=\"second\" classname=\"second\" time=\"0.1\" status=\"$second\">" \
        '	</testcase>' '</testsuite>' > "build/logs/$3.junit.xml"
fi
echo "what the suite printed"
exit $status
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

    def run_script(self, *args, env=None, pinned=None):
        command = ["/bin/bash", os.path.join(self.tree, "scripts", "run-all-tests.sh"), *args]
        if pinned:
            command = ["taskset", "-c", pinned, *command]
        return subprocess.run(command, cwd=self.tree, env=env or self.env, capture_output=True,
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

    def test_each_suite_is_reported_as_its_results_say(self):
        commands = table()
        # (what the stand-ins do, suites failed, tests not run by the
        # workflow's JUnit file)
        cases = [
            ("all pass", {}, [], 0),
            ("a workflow fails", {"ZEBPROPS_STUB_FAILS": commands["default"]}, ["default"], 0),
            ("a command of its own fails", {"ZEBPROPS_STUB_FAILS": commands["release"]},
             ["release"], 0),
            ("both kinds fail",
             {"ZEBPROPS_STUB_FAILS": commands["docs"] + "\n" + commands["default"]},
             ["docs", "default"], 0),
            # The workflow's status says it passed, its JUnit file says not.
            ("a test failed", {"ZEBPROPS_STUB_SECOND": "fail"}, ["default"], 0),
            ("a test did not run", {"ZEBPROPS_STUB_SECOND": "notrun"}, [], 1),
            ("a test is disabled", {"ZEBPROPS_STUB_SECOND": "disabled"}, [], 1),
        ]
        for what, behaviour, failing, unrun in cases:
            with self.subTest(what):
                env = dict(self.env, **behaviour)
                done = self.run_script("--no-install", *CHOSEN, env=env)
                out = done.stdout
                for name in CHOSEN:
                    if name in failing:
                        self.assertRegex(out, rf"(?m)^=== suite {name} FAILED \(status [01]\); "
                                              rf"its output, build/logs/{name}.log:$")
                    else:
                        self.assertRegex(out, rf"(?m)^=== suite {name} passed")
                if "default" not in failing:
                    total = 1 if behaviour.get("ZEBPROPS_STUB_SECOND") == "disabled" else 2
                    self.assertIn("=== suite default passed: 100% tests passed, 0 tests failed "
                                  f"out of {total}\n", out)
                said = re.findall(r"(?m)^failed suites: (.*)$", out)
                self.assertEqual([sorted(line.split()) for line in said],
                                 [sorted(failing)] if failing else [])
                self.assertIn("tests not run: " + (f"default: {unrun}" if unrun else "none"), out)
                self.assertIn(f"suites: {len(CHOSEN) - len(failing)} passed, {len(failing)} "
                              "failed, 0 skipped", out)
                self.assertEqual(done.returncode, 1 if failing or unrun else 0, out)

    def test_the_processors_are_shared_out_among_the_suites(self):
        mine = sorted(os.sched_getaffinity(0))
        # (processors, $ZEBPROPS_SUITES_AT_ONCE, $CMAKE_BUILD_PARALLEL_LEVEL,
        # suites at once, build jobs, tests at once)
        cases = [(mine[:1], None, None, 1, 1, 1), (mine[:1], None, "7", 1, 7, 1)]
        if len(mine) >= 2:
            cases += [(mine[:2], None, None, 1, 2, 2), (mine[:2], "2", None, 2, 1, 1)]
        for cpus, at_once, build_jobs, suites, builds, tests in cases:
            with self.subTest(cpus=cpus, at_once=at_once, build_jobs=build_jobs):
                env = {k: v for k, v in self.env.items()
                       if k not in ("ZEBPROPS_SUITES_AT_ONCE", "CMAKE_BUILD_PARALLEL_LEVEL",
                                    "CTEST_PARALLEL_LEVEL")}
                if at_once:
                    env["ZEBPROPS_SUITES_AT_ONCE"] = at_once
                if build_jobs:
                    env["CMAKE_BUILD_PARALLEL_LEVEL"] = build_jobs
                jobs = self.log + ".jobs"
                if os.path.exists(jobs):
                    os.remove(jobs)
                done = self.run_script("--no-install", "default", env=env,
                                       pinned=",".join(map(str, cpus)))
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                self.assertIn(f"run-all-tests.sh: {len(cpus)} processors: {suites} suites at "
                              f"once, each building with {builds} jobs and running {tests} "
                              "tests at once\n", done.stdout)
                with open(jobs) as f:
                    self.assertEqual(f.read(), f"default {builds} {tests}\n")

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


    def test_a_package_is_installed_when_dpkg_says_so_with_triggers_waiting(self):
        for status, installed in (("install ok installed", True),
                                  ("install ok triggers-pending", True),
                                  ("install ok triggers-awaited", True),
                                  ("install ok unpacked", False),
                                  ("install ok half-configured", False),
                                  ("deinstall ok config-files", False)):
            with self.subTest(status=status):
                done = subprocess.run(
                    ["/bin/bash", os.path.join(self.tree, "scripts", "install-dependencies.sh"),
                     "--check", "fuzz"], cwd=self.tree,
                    env=dict(self.env, ZEBPROPS_STUB_STATUS=status), capture_output=True,
                    text=True, timeout=120)
                if installed:
                    self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                    self.assertIn("everything needed is installed", done.stdout)
                else:
                    self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
                    self.assertIn("missing: " + " ".join(packages_of("fuzz")), done.stdout)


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
