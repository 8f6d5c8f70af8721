"""Finding and opening the native library: the places load() tries, in
order, and the check that a file opened there is the zebprops library.
What is opened here becomes a Library in library.py."""

import ctypes
import ctypes.util
import glob
import os
import sys
import sysconfig

from . import _build_facts

LIBRARY_ENV = "ZEBPROPS_LIBRARY"

# The library's file name, as the build names it.
LIBRARY_FILE = _build_facts.LIBRARY_FILE
# A Windows build keeps the DLL with the programs.
_BUILD_DIR = "bin" if sys.platform == "win32" else "lib"

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))

# The five routines, each resolved by name when a library is loaded.
ROUTINES = ("QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS", "QV72NL_ZEBENTH", "QV72NL_ZEBMOLWTS",
            "QV72NL_ZEBVISC")


def routines_of(cdll, path):
    """{name: routine} of the five routines of an opened library; OSError
    for a library that lacks one, which is then not this one."""
    found = {}
    for name in ROUTINES:
        try:
            found[name] = getattr(cdll, name)
        except AttributeError:
            raise OSError(f"zebprops: {path or cdll} is not the zebprops library: it lacks "
                          f"routine {name}") from None
    return found


def default_candidates(package_dir=None):
    """The places load() tries first when given no path and $ZEBPROPS_LIBRARY
    is unset, in order. Glob patterns stand for the build trees of a source
    checkout."""
    package_dir = package_dir or _PACKAGE_DIR
    candidates = [os.path.join(package_dir, LIBRARY_FILE)]
    parent = os.path.dirname(package_dir)
    grandparent = os.path.dirname(parent)
    if os.path.basename(parent) in ("site-packages", "dist-packages"):
        # Installed as <prefix>/<libdir>/pythonX.Y/site-packages/zebprops:
        # the library sits in <libdir>, or in its multiarch directory.
        libdir = os.path.dirname(grandparent)
        candidates.append(os.path.join(libdir, LIBRARY_FILE))
        multiarch = sysconfig.get_config_var("MULTIARCH")
        if multiarch:
            candidates.append(os.path.join(libdir, multiarch, LIBRARY_FILE))
    elif os.path.basename(parent) == "python" and os.path.basename(grandparent) == "bindings":
        # The source checkout's bindings/python/zebprops: its build trees,
        # build/<preset>/lib, the default preset first.
        build = os.path.join(os.path.dirname(grandparent), "build")
        candidates.append(os.path.join(build, "default", _BUILD_DIR, LIBRARY_FILE))
        candidates.append(os.path.join(build, "*", _BUILD_DIR, LIBRARY_FILE))
    return candidates


def system_names():
    """What load() then asks the system loader for, by name: it searches as
    for any program (LD_LIBRARY_PATH, the ld.so cache, the system folders;
    on Windows the DLL search path), so a library that a package installed,
    or one on LD_LIBRARY_PATH, is found from a venv or a source checkout."""
    names = []
    found = ctypes.util.find_library("zebprops")
    if found:
        names.append(found)
    if LIBRARY_FILE not in names:
        names.append(LIBRARY_FILE)
    return names


def _open(path):
    cdll = ctypes.CDLL(path)
    routines_of(cdll, path)
    return cdll


def _places():
    """(what to open, how an error names it) in load()'s order; what to open
    is None for a pattern that matched no build tree."""
    for candidate in default_candidates():
        if "*" not in candidate:
            yield candidate, candidate
            continue
        matches = sorted(glob.glob(candidate))
        if not matches:
            yield None, f"{candidate} (no build tree)"
        for match in matches:
            yield match, match
    # Asked only once every explicit place has failed.
    for name in system_names():
        yield name, f"the system loader's search for {name}"


def _reason(error):
    """An error's text without the prefix of this package's own, for a
    message that has one already."""
    text = str(error)
    return text[len("zebprops: "):] if text.startswith("zebprops: ") else text


def _is_path(place):
    return os.sep in place or (os.altsep is not None and os.altsep in place)


def open_library(path=None):
    """(the opened library, its path, whether load()'s rule found it) for
    load(path): path, else $ZEBPROPS_LIBRARY, else the first place of the
    rule that opens. OSError naming each place it looked, once."""
    by_rule = path is None
    if path is None and os.environ.get(LIBRARY_ENV):
        path = os.environ[LIBRARY_ENV]
        origin = f"{path} (from ${LIBRARY_ENV})"
    else:
        origin = None if path is None else f"{os.fspath(path)} (argument path)"
    if path is not None:
        path = os.fspath(path)
        try:
            return _open(path), path, by_rule
        except OSError as error:
            raise OSError(f"zebprops: cannot load the library {origin}: {_reason(error)}") \
                from None

    looked = []
    seen = set()
    for place, label in _places():
        if place is None:
            looked.append(label)
            continue
        key = os.path.normcase(os.path.abspath(place)) if _is_path(place) else place
        if key in seen:
            continue
        seen.add(key)
        if _is_path(place) and not os.path.isfile(place):
            looked.append(f"{label} (not there)")
            continue
        try:
            return _open(place), place, True
        except OSError as error:
            looked.append(f"{label} ({_reason(error)})")
    raise OSError("zebprops: cannot find the library; looked in: " + "; ".join(looked) +
                  f". Give its path to zebprops.load() or set ${LIBRARY_ENV}.")
