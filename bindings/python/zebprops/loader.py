"""Finding and loading the native library."""

import ctypes
import glob
import os
import sys
import sysconfig

from .library import Library

LIBRARY_ENV = "ZEBPROPS_LIBRARY"

if sys.platform == "win32":
    LIBRARY_FILE = "zebprops.dll"
    _BUILD_DIR = "bin"  # a Windows build keeps the DLL with the programs
else:
    LIBRARY_FILE = "libzebprops.so.1"
    _BUILD_DIR = "lib"

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))


def default_candidates(package_dir=_PACKAGE_DIR):
    """Where load() looks when given no path and $ZEBPROPS_LIBRARY is unset,
    in order. Glob patterns stand for the build trees of a source checkout."""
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


def _open(path):
    return Library(ctypes.CDLL(path), path)


def load(path=None):
    """Loads the zebprops library and returns a :class:`Library`.

    path defaults to $ZEBPROPS_LIBRARY, then to the library installed or
    built beside this package (see :func:`default_candidates`). Raises
    OSError naming every place it looked."""
    if path is None and os.environ.get(LIBRARY_ENV):
        path = os.environ[LIBRARY_ENV]
        origin = f"{path} (from ${LIBRARY_ENV})"
    else:
        origin = None if path is None else os.fspath(path)
    if path is not None:
        try:
            return _open(os.fspath(path))
        except OSError as error:
            raise OSError(f"cannot load the zebprops library {origin}: {error}") from None

    looked = []
    seen = set()
    for candidate in default_candidates():
        matches = sorted(glob.glob(candidate)) if "*" in candidate else [candidate]
        if not matches:
            looked.append(f"{candidate} (no build tree)")
        for match in matches:
            if match in seen:
                continue
            seen.add(match)
            if not os.path.isfile(match):
                looked.append(f"{match} (not there)")
                continue
            try:
                return _open(match)
            except OSError as error:
                looked.append(f"{match} ({error})")
    raise OSError("cannot find the zebprops library; looked in: " + "; ".join(looked) +
                  f". Give its path to zebprops.load() or set ${LIBRARY_ENV}.")
