"""Nothing a test does outlives it. Run first, Snapshot records every path
of the source tree outside build/ and .git/; run after every other test,
NothingLeftBehind fails on any path that is new since (what a
`git status --porcelain --ignored` would show as new: a crash report, a
cache, a scratch file), and on any office still running with a profile of
this build's tests. Files a developer edits meanwhile are no failure.

Both are a CTest fixture's setup and cleanup, which every test of the
suite requires, so they run around whatever part of the suite is run."""

import json
import os
import unittest

SOURCE = os.environ["ZEBPROPS_SOURCE_DIR"]
BUILD = os.environ["ZEBPROPS_BUILD_DIR"]
SNAPSHOT = os.environ["ZEBPROPS_LEFTOVERS_SNAPSHOT"]
SKIPPED = {"build", ".git"}


def tree():
    """Every file and folder, as paths from the top."""
    found = []
    for folder, dirs, files in os.walk(SOURCE):
        here = os.path.relpath(folder, SOURCE)
        if here == ".":
            dirs[:] = [d for d in dirs if d not in SKIPPED]
        for name in dirs + files:
            found.append(os.path.normpath(os.path.join(here, name)))
    return found


def offices_of_this_build():
    """(pid, command line) of every office whose profile is in this build."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                words = f.read().decode(errors="replace").split("\0")
        except OSError:
            continue
        if words and "soffice" in os.path.basename(words[0]) and any(
                "UserInstallation=" in word and BUILD in word for word in words):
            found.append((int(pid), " ".join(words)))
    return found


class Snapshot(unittest.TestCase):
    def test_record_the_tree(self):
        os.makedirs(os.path.dirname(SNAPSHOT), exist_ok=True)
        with open(SNAPSHOT, "w") as f:
            json.dump(tree(), f)


class NothingLeftBehind(unittest.TestCase):
    def test_the_source_tree_is_as_it_was(self):
        with open(SNAPSHOT) as f:
            before = json.load(f)
        new = sorted(set(tree()) - set(before))
        self.assertEqual(new, [], "tests left these in the source tree")

    def test_no_office_of_this_build_runs(self):
        self.assertEqual(offices_of_this_build(), [])


if __name__ == "__main__":
    unittest.main()
