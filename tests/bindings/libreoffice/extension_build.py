"""The Calc extension as the `oxt` target builds it, with this build's
library only, written into a test's own folder. CTest names what the target
uses: the library, its folder in the extension, unoidl-write, LibreOffice's
types.rdb and the version."""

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
WORK = ENV["ZEBPROPS_SPREADSHEET_WORK"]


def build_oxt(folder, *extra, check=True, env=None):
    """Builds zebprops-<version>.oxt into `folder` with this build's
    library (and `extra` arguments); returns the CompletedProcess, whose
    `oxt` is the path written."""
    out = os.path.join(folder, f"zebprops-{VERSION}.oxt")
    done = subprocess.run(
        [sys.executable, BUILDER, "--version", VERSION,
         "--version-module", ENV["ZEBPROPS_VERSION_MODULE"], "--unoidl-write", UNOIDL_WRITE,
         "--types", TYPES, "--work", os.path.join(folder, "scratch"), "--out", out,
         "--library", f"{PLATFORM}={LIBRARY}", *extra],
        capture_output=True, text=True, timeout=120, env=env)
    if check and done.returncode != 0:
        raise AssertionError(f"build_oxt.py failed:\n{done.stdout}{done.stderr}")
    done.oxt = out
    return done
