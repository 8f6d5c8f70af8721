"""The library's and the array loop's file names are derived once, by the
build (cmake/library_names.cmake), and every artifact that names them
takes them from there: this checks that each names the very file this
build made (its SONAME, or on Windows the DLL's name). A change of the
major version, or of a target's name, that one of them missed fails here."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import library_files
from library_under_test import LIBRARY

ENV = os.environ
SYSTEM = "win32" if ENV["ZEBPROPS_BUILT_SYSTEM"] == "Windows" else "linux"
BUILT_LIBRARY = ENV["ZEBPROPS_BUILT_LIBRARY_NAME"]
BUILT_LOOP = ENV["ZEBPROPS_BUILT_LOOP_NAME"]


class EachArtifactNamesTheBuiltFile(unittest.TestCase):
    def test_the_derived_names_are_the_files_this_build_made(self):
        self.assertEqual(library_files.LIBRARY_FILES[SYSTEM], BUILT_LIBRARY)
        self.assertEqual(library_files.LOOP_FILES[SYSTEM], BUILT_LOOP)
        # Every host test is handed the same names.
        self.assertEqual(ENV["ZEBPROPS_LIBRARY_FILE"], BUILT_LIBRARY)
        self.assertEqual(ENV["ZEBPROPS_LOOP_FILE"], BUILT_LOOP)

    def test_the_tool_looks_for_the_built_library(self):
        # A copy of the tool with no library beside it names every place it
        # tried, each by the library's file name.
        with tempfile.TemporaryDirectory() as folder:
            tool = os.path.join(folder, "bin", os.path.basename(ENV["ZEBPROPS_TOOL"]))
            os.makedirs(os.path.dirname(tool))
            shutil.copy(ENV["ZEBPROPS_TOOL"], tool)
            env = {k: v for k, v in ENV.items() if k != "ZEBPROPS_LIBRARY"}
            # A cross build's tool runs under its emulator (wine, qemu-user).
            emulator = [word for word in ENV.get("ZEBPROPS_EMULATOR", "").split("|") if word]
            done = subprocess.run([*emulator, tool, "eval", "--temperature", "300",
                                   "--composition", "1"],
                                  env=dict(env, LD_LIBRARY_PATH=""), capture_output=True,
                                  text=True, timeout=60)
        if done.returncode == 0:
            # The system loader found an installed library by that name.
            return
        tried = re.findall(r"[^ (,]+[/\\]([^/\\ ,)]+)(?=[,)])", done.stderr)
        self.assertTrue(tried, done.stderr)
        self.assertEqual(set(tried), {BUILT_LIBRARY}, done.stderr)
        self.assertTrue(f"the system loader's search for {BUILT_LIBRARY})" in done.stderr,
                        done.stderr)

    def test_the_dotnet_binding_imports_both_systems_names(self):
        with open(ENV["ZEBPROPS_DOTNET_SOURCE"], encoding="utf-8") as f:
            source = f.read()
        self.assertNotIn("@", re.sub(r"//.*", "", source).replace("@\"", ""),
                         "a placeholder of the template was left")
        # Each system's choice: its library's file, then its loop's.
        names = [name for pair in re.findall(r': base\("([^"]+)", "([^"]+)"\)', source)
                 for name in pair]
        self.assertEqual(sorted(names), sorted([
            library_files.LINUX_LIBRARY, library_files.WINDOWS_LIBRARY,
            library_files.LINUX_LOOP, library_files.WINDOWS_LOOP]))
        self.assertIn(BUILT_LIBRARY, names)
        self.assertIn(BUILT_LOOP, names)

    def test_the_scilab_functions_look_for_both_systems_loops(self):
        with open(ENV["ZEBPROPS_SCILAB_FUNCTIONS"], encoding="utf-8") as f:
            source = f.read()
        self.assertNotIn("@", source, "a placeholder of the template was left")
        names = re.findall(r'^        name = "([^"]+)";$', source, re.MULTILINE)
        self.assertEqual(names, [library_files.WINDOWS_LOOP, library_files.LINUX_LOOP])
        self.assertIn(BUILT_LOOP, names)

    def test_the_library_under_test_is_the_built_file(self):
        self.assertEqual(os.path.basename(LIBRARY), BUILT_LIBRARY)


if __name__ == "__main__":
    unittest.main()
