"""The Calc extension as the `oxt` target builds it, with this build's
library only, written into a test's own folder. CTest names what the target
uses: the library, its folder in the extension, the interface the build
compiled, the native add-in where the build made one, unoidl-write,
LibreOffice's types.rdb and the version.

Which add-in serves this platform (ROUTE): the native one where the build
made it, as the `oxt` target packs it; ZEBPROPS_CALC_ROUTE=python leaves
it out, so that the Python add-in, which serves every other platform,
runs here instead."""

import os
import subprocess
import sys

from library_under_test import LIBRARY

ENV = os.environ
SOURCE = os.environ["ZEBPROPS_SOURCE_DIR"]
BUILDER = os.path.join(SOURCE, "bindings", "libreoffice", "build_oxt.py")
PLATFORM = ENV["ZEBPROPS_OXT_PLATFORM"]
VERSION = ENV["ZEBPROPS_VERSION"]
UNOIDL_WRITE = ENV["ZEBPROPS_UNOIDL_WRITE"]
TYPES = ENV["ZEBPROPS_LIBREOFFICE_TYPES"]
INTERFACE = ENV["ZEBPROPS_CALC_INTERFACE"]
NATIVE = ENV.get("ZEBPROPS_CALC_NATIVE", "")
WORK = ENV["ZEBPROPS_SPREADSHEET_WORK"]
ROUTES = ("native", "python") if NATIVE else ("python",)
ROUTE = ENV.get("ZEBPROPS_CALC_ROUTE") or ROUTES[0]
if ROUTE not in ROUTES:
    raise SystemExit(f"ZEBPROPS_CALC_ROUTE={ROUTE}: this build's extension has {ROUTES}")


def build_oxt(folder, *extra, check=True, env=None, route=ROUTE):
    """Builds zebprops-<version>.oxt into `folder` with this build's
    library, the add-in of `route` for this platform (and `extra`
    arguments); returns the CompletedProcess, whose `oxt` is the path
    written."""
    out = os.path.join(folder, f"zebprops-{VERSION}.oxt")
    native = ["--native", f"{PLATFORM}={NATIVE}"] if route == "native" else []
    done = subprocess.run(
        [sys.executable, BUILDER, "--version", VERSION,
         "--version-module", ENV["ZEBPROPS_VERSION_MODULE"], "--interface", INTERFACE,
         "--out", out, "--library", f"{PLATFORM}={LIBRARY}", *native, *extra],
        capture_output=True, text=True, timeout=120, env=env)
    if check and done.returncode != 0:
        raise AssertionError(f"build_oxt.py failed:\n{done.stdout}{done.stderr}")
    done.oxt = out
    return done
