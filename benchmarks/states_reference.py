"""What the .NET, Scilab, tool and Python benchmarks share: the C loop
they measure against (benchmarks/states_reference.c, built into
FOLDER/libzebprops_states_reference.so with $CC, default cc, -O2), the
library they default to, and the arguments they all take."""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
REFERENCE_FILE = "libzebprops_states_reference.so"

# The checkout's package knows the library's file name from its build tree.
sys.path.insert(0, os.path.join(SOURCE, "bindings", "python"))
from zebprops import _build_facts  # noqa: E402


def build_reference(folder):
    path = os.path.join(folder, REFERENCE_FILE)
    subprocess.run([os.environ.get("CC", "cc"), "-O2", "-fPIC", "-shared",
                    "-I", os.path.join(SOURCE, "include"),
                    f'-DZEBPROPS_LIBRARY_FILE="{library_file()}"',
                    os.path.join(HERE, "states_reference.c"), "-o", path, "-ldl"], check=True)
    return path


def library_file():
    """The library's file name, as the build names it."""
    return _build_facts.LIBRARY_FILE


def default_library():
    return os.path.join(SOURCE, "build", "default", "lib", library_file())


def argument_parser(doc, repeats):
    """The arguments every benchmark here takes (the library, how many
    states, how many repetitions), for a benchmark to add its own to."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("library", nargs="?", default=default_library())
    parser.add_argument("--states", type=int, default=1_000_000)
    parser.add_argument("--repeats", type=int, default=repeats)
    return parser
