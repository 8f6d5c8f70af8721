"""The file names the build gives the library and its array loop on each
platform, as the Python package's generated module states them
($ZEBPROPS_VERSION_MODULE, written by cmake/write_python_module.cmake): tests
name the files by these, never by names of their own."""

import ast
import os

with open(os.environ["ZEBPROPS_VERSION_MODULE"], encoding="utf-8") as _f:
    _MODULE = {node.targets[0].id: ast.literal_eval(node.value)
               for node in ast.parse(_f.read()).body if isinstance(node, ast.Assign)}

# By sys.platform's family: "linux" and "win32".
LIBRARY_FILES = _MODULE["LIBRARY_FILES"]
LOOP_FILES = _MODULE["LOOP_FILES"]
LINUX_LIBRARY, WINDOWS_LIBRARY = LIBRARY_FILES["linux"], LIBRARY_FILES["win32"]
LINUX_LOOP, WINDOWS_LOOP = LOOP_FILES["linux"], LOOP_FILES["win32"]
