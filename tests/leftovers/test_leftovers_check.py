"""The leftovers check itself (test_leftovers.py), run on a small tree of
its own: it fails on a file or folder that is new since its snapshot,
naming it, and on an office still running with a profile of the build;
it passes when nothing is new, when files were edited or removed
meanwhile, and when what is new lies in build/ or .git/."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

from waiting import wait_for

HERE = os.path.dirname(os.path.abspath(__file__))


def command_line(pid):
    with open(f"/proc/{pid}/cmdline", "rb") as f:
        return f.read().decode(errors="replace").split("\0")

# (what happens between the snapshot and the check, paths made, paths
# edited, paths removed, what the check must name; None: it passes)
CASES = [
    ("nothing", [], [], [], None),
    ("a file is edited", [], ["README.md"], [], None),
    ("a file is removed", [], [], ["src/kernel.cpp"], None),
    ("a new file at the top", ["core"], [], [], ["core"]),
    ("a new file in a folder", ["src/kernel.cpp.orig"], [], [], ["src/kernel.cpp.orig"]),
    ("a new folder with a file", ["tests/__pycache__/x.pyc"], [], [],
     ["tests/__pycache__", "tests/__pycache__/x.pyc"]),
    ("new files where builds and git write", ["build/default/x", ".git/index.lock"], [], [],
     None),
]


class LeftoversCheck(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="leftovers-check-")
        self.addCleanup(shutil.rmtree, self.work)
        self.env = dict(os.environ, ZEBPROPS_BUILD_DIR=os.path.join(self.work, "tree", "build"),
                        ZEBPROPS_SOURCE_DIR=os.path.join(self.work, "tree"),
                        ZEBPROPS_LEFTOVERS_SNAPSHOT=os.path.join(self.work, "snapshot.json"))

    def tree(self):
        """A fresh source tree with a build folder and a .git folder."""
        top = self.env["ZEBPROPS_SOURCE_DIR"]
        shutil.rmtree(top, ignore_errors=True)
        for path in ("README.md", "src/kernel.cpp", "tests/test.py", "build/CMakeCache.txt",
                     ".git/HEAD"):
            self.write(path)

    def write(self, path, text="text\n"):
        full = os.path.join(self.env["ZEBPROPS_SOURCE_DIR"], path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "a") as f:
            f.write(text)

    def check(self, part):
        return subprocess.run([sys.executable, "-m", "unittest", "-v", f"test_leftovers.{part}"],
                              cwd=HERE, env=self.env, capture_output=True, text=True, timeout=120)

    def test_new_paths_fail_the_check_and_nothing_else_does(self):
        for what, made, edited, removed, named in CASES:
            with self.subTest(what):
                self.tree()
                snapshot = self.check("Snapshot")
                self.assertEqual(snapshot.returncode, 0, snapshot.stderr)
                for path in made:
                    self.write(path)
                for path in edited:
                    self.write(path, "more text\n")
                for path in removed:
                    os.remove(os.path.join(self.env["ZEBPROPS_SOURCE_DIR"], path))
                done = self.check("NothingLeftBehind.test_the_source_tree_is_as_it_was")
                if named is None:
                    self.assertEqual(done.returncode, 0, done.stderr)
                else:
                    self.assertNotEqual(done.returncode, 0, done.stderr)
                    self.assertIn("tests left these in the source tree", done.stderr)
                    self.assertIn(repr(sorted(named))[1:-1], done.stderr)

    def test_an_office_of_the_build_still_running_fails_the_check(self):
        self.tree()
        profile = "file://" + os.path.join(self.env["ZEBPROPS_BUILD_DIR"], "work", "profile")
        # A stand-in office: named soffice.bin, on a profile in the build.
        office = subprocess.Popen(
            ["bash", "-c", 'exec -a soffice.bin "$0" -c "import signal; signal.pause()" "$1"',
             sys.executable, f"-env:UserInstallation={profile}"])
        try:
            wait_for("the stand-in office to run as soffice.bin", lambda: command_line(office.pid),
                     until=lambda words: words[:1] == ["soffice.bin"])
            done = self.check("NothingLeftBehind.test_no_office_of_this_build_runs")
            self.assertNotEqual(done.returncode, 0, done.stderr)
            self.assertIn(str(office.pid), done.stderr)
        finally:
            office.send_signal(signal.SIGKILL)
            office.wait()
        self.assertEqual(self.check("NothingLeftBehind.test_no_office_of_this_build_runs")
                         .returncode, 0)


if __name__ == "__main__":
    unittest.main()
