"""cmake/windows/run_under_wine.sh, the runner of every Windows program of
a cross build, with a stand-in for wine: a start that wine's own launcher
refused before the program printed anything is tried once more, and says
so; a program that ran and failed, or printed anything, is never run
again, and its output and status come through as they were."""

import os
import shutil
import subprocess
import tempfile
import unittest

RUNNER = os.path.join(os.environ["ZEBPROPS_SOURCE_DIR"], "cmake", "windows", "run_under_wine.sh")

# The stand-in counts its starts in $CALLS and behaves as $BEHAVIOUR says:
# a list of "status|stdout|stderr" for the first, second, ... start.
FAKE_WINE = r"""#!/bin/sh
echo "$*" >> "$CALLS"
n=$(wc -l < "$CALLS")
this=$(printf '%s\n' "$BEHAVIOUR" | sed -n "${n}p")
[ -n "$this" ] || this=$(printf '%s\n' "$BEHAVIOUR" | tail -n 1)
status=${this%%|*}; rest=${this#*|}
out=${rest%%|*}; err=${rest#*|}
[ -n "$out" ] && printf '%b\n' "$out"
[ -n "$err" ] && printf '%s\n' "$err" >&2
exit "$status"
"""
LAUNCHER = "ShellExecuteEx failed: Internal error."
# What wine's launcher writes to standard output when it cannot start one.
NOT_STARTED = ("Application could not be started, or no application associated with the "
               "specified file.")

CASES = [
    # (what happens, behaviour of each start, starts, status, stdout, retry said)
    ("the launcher fails once, then the program runs",
     [f"1||{LAUNCHER}", "0|all tests passed|"], 2, 0, "all tests passed\n", True),
    ("the launcher fails twice: tried once more only",
     [f"1||{LAUNCHER}"], 2, 1, "", True),
    ("the launcher says so on standard output, then the program runs",
     [f"1|{NOT_STARTED}\\n{LAUNCHER}|", "0|ok|"], 2, 0, "ok\n", True),
    ("the launcher's two lines on both streams, then the program runs",
     [f"1|{NOT_STARTED}|{LAUNCHER}", "0|ok|"], 2, 0, "ok\n", True),
    ("the program printed, then the launcher's words on standard output",
     [f"1|started\\n{NOT_STARTED}|"], 1, 1, f"started\n{NOT_STARTED}\n", False),
    ("wine cannot load the program, then it runs",
     ["1||wine: could not load L\"Z:\\\\x.exe\": Bad EXE format", "0|ok|"], 2, 0, "ok\n", True),
    ("the program fails on purpose", ["3|one failure|expected 1, got 2"], 1, 3,
     "one failure\n", False),
    ("the program printed, then the launcher's words", [f"1|started|{LAUNCHER}"], 1, 1,
     "started\n", False),
    ("the program crashes silently", ["139||"], 1, 139, "", False),
    ("the program passes", ["0|fine|"], 1, 0, "fine\n", False),
]


class RetriesOnlyWhatWineFailedToStart(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="run-under-wine-")
        self.addCleanup(shutil.rmtree, self.work)
        self.bin = os.path.join(self.work, "bin")
        os.mkdir(self.bin)
        for name, text in (("wine", FAKE_WINE), ("wineserver", "#!/bin/sh\nexit 1\n")):
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        # A prefix that is ready: the runner makes none.
        self.prefix = os.path.join(self.work, "prefix")
        os.mkdir(self.prefix)
        open(os.path.join(self.prefix, ".zebprops-prefix-ready"), "w").close()

    def test_cases(self):
        for what, behaviour, starts, status, stdout, retried in CASES:
            with self.subTest(what):
                calls = os.path.join(self.work, "calls")
                if os.path.exists(calls):
                    os.remove(calls)
                done = subprocess.run(
                    ["sh", RUNNER, os.path.join(self.bin, "wine"), self.prefix, "tests.exe", "-v"],
                    env=dict(os.environ, CALLS=calls, BEHAVIOUR="\n".join(behaviour)),
                    capture_output=True, text=True, timeout=60)
                with open(calls) as f:
                    self.assertEqual(f.read().splitlines(), ["tests.exe -v"] * starts)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(done.stdout, stdout)
                said = "run_under_wine.sh: wine did not start tests.exe" in done.stderr
                self.assertEqual(said, retried, done.stderr)


if __name__ == "__main__":
    unittest.main()
