"""Builds benchmarks/states_reference.c, the C loop the .NET, Scilab and
tool benchmarks measure against, into FOLDER/libzebprops_states_reference.so
with $CC (default cc) -O2, and returns its path."""

import ast
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
REFERENCE_FILE = "libzebprops_states_reference.so"


def build_reference(folder):
    path = os.path.join(folder, REFERENCE_FILE)
    subprocess.run([os.environ.get("CC", "cc"), "-O2", "-fPIC", "-shared",
                    "-I", os.path.join(SOURCE, "include"),
                    f'-DZEBPROPS_LIBRARY_FILE="{library_file()}"',
                    os.path.join(HERE, "states_reference.c"), "-o", path, "-ldl"], check=True)
    return path


def library_file():
    """The library's file name, as the default build's generated module
    (bindings/python/_version.py) states it."""
    path = os.path.join(SOURCE, "build", "default", "bindings", "python", "_version.py")
    with open(path, encoding="utf-8") as f:
        module = {node.targets[0].id: ast.literal_eval(node.value)
                  for node in ast.parse(f.read()).body if isinstance(node, ast.Assign)}
    return module["LIBRARY_FILES"]["linux"]


def default_library():
    return os.path.join(SOURCE, "build", "default", "lib", library_file())
