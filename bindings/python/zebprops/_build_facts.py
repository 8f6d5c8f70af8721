"""What the build writes into the package, as _version.py: the version, the
file names of the library and of its array loop on each platform, and the
mixture's facts (its number of components and its property table). An
installed package, a wheel and the Calc extension's copy each carry it
beside this file. A source checkout's package, used from bindings/python,
has none of its own: it reads that of its build trees
(build/<preset>/bindings/python/), the default preset's first. Either is
read as literals, never run."""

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


def _module():
    """The module this package reads; None in a checkout with no build tree."""
    own = os.path.join(_PACKAGE_DIR, "_version.py")
    return own if os.path.isfile(own) else _checkout_module()


MODULE = _module()
if MODULE is None:
    raise ImportError("zebprops: this source checkout's package reads the module its build "
                      "writes, build/<preset>/bindings/python/_version.py, and there is none "
                      "yet: configure a build tree first (cmake --preset default)")
FACTS = _literals(MODULE)
if "MAX_COMPONENTS" not in FACTS:
    raise ImportError(f"zebprops: {MODULE} was written by an older build; configure its "
                      "build tree again")
VERSION = FACTS["__version__"]
LIBRARY_FILE = FACTS["LIBRARY_FILES"][SYSTEM]
LOOP_FILE = FACTS["LOOP_FILES"][SYSTEM]
# The mixture's number of components, and its property table: (key, label,
# unit, routine) in the order hosts show them.
MAX_COMPONENTS = FACTS["MAX_COMPONENTS"]
PROPERTIES = FACTS["PROPERTIES"]
