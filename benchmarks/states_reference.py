"""Builds benchmarks/states_reference.c, the C loop the .NET, Scilab and
tool benchmarks measure against, into FOLDER/libzebprops_states_reference.so
with $CC (default cc) -O2, and returns its path."""

import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
REFERENCE_FILE = "libzebprops_states_reference.so"


def build_reference(folder):
    path = os.path.join(folder, REFERENCE_FILE)
    subprocess.run([os.environ.get("CC", "cc"), "-O2", "-fPIC", "-shared",
                    "-I", os.path.join(SOURCE, "include"),
                    os.path.join(HERE, "states_reference.c"), "-o", path, "-ldl"], check=True)
    return path


def default_library():
    return os.path.join(SOURCE, "build", "default", "lib", "libzebprops.so.1")
