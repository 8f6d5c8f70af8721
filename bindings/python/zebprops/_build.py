"""What the build writes into the package, as _version.py: the version and
the file names of the library and of its array loop on each platform. An
installed package, a wheel and the Calc extension's copy each carry it. A
source checkout's package, used from bindings/python, has none of its own:
it reads that of its build trees (build/<preset>/bindings/python/), the
default preset's first, as literals, never running it."""

import ast
import glob
import os
import sys

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))
# The key of this platform in LIBRARY_FILES and LOOP_FILES.
SYSTEM = "win32" if sys.platform == "win32" else "linux"


def _literals(path):
    """The names a module assigns to literals, and their values."""
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    found = {}
    for node in tree.body:
        if isinstance(node, ast.Assign) and len(node.targets) == 1 and \
                isinstance(node.targets[0], ast.Name):
            try:
                found[node.targets[0].id] = ast.literal_eval(node.value)
            except ValueError:
                pass
    return found


def _checkout_module():
    parent = os.path.dirname(_PACKAGE_DIR)
    if os.path.basename(parent) != "python" or \
            os.path.basename(os.path.dirname(parent)) != "bindings":
        return None
    build = os.path.join(os.path.dirname(os.path.dirname(parent)), "build")
    module = os.path.join("bindings", "python", "_version.py")
    for path in [os.path.join(build, "default", module)] + \
            sorted(glob.glob(os.path.join(build, "*", module))):
        if os.path.isfile(path):
            return path
    return None


def _facts():
    try:
        from . import _version
    except ImportError:
        path = _checkout_module()
        return _literals(path) if path else {}
    return vars(_version)


FACTS = _facts()
VERSION = FACTS.get("__version__", "unknown")
# None in a checkout that has no build tree yet.
LIBRARY_FILE = FACTS.get("LIBRARY_FILES", {}).get(SYSTEM)
LOOP_FILE = FACTS.get("LOOP_FILES", {}).get(SYSTEM)
