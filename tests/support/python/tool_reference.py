"""The host tool's JSON as the reference that host programs in other
languages are compared with, and the "name value unit" lines they print."""

import json
import os
import subprocess
import sys

from library_under_test import LIBRARY

# The tool a test compares with, named by the build; it is always given the
# library under test explicitly.
TOOL = os.environ["ZEBPROPS_TOOL"]

SINGLE_RESULTS = ("average_molecular_weight", "density", "enthalpy", "viscosity")


def tool_values(temperature, composition, missing_ok=False):
    """What `zebprops eval --format json` gives for the state, keyed by the
    names the hosts print: the four single results and molecular_weight_k.
    With missing_ok, a result the JSON has no number for (NaN or infinite)
    is None; otherwise that is an error."""
    done = subprocess.run(
        [TOOL, "--library", LIBRARY, "eval", "--temperature", repr(float(temperature)),
         "--composition", ",".join(repr(float(x)) for x in composition), "--format", "json"],
        capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"zebprops eval failed: {done.stderr}")
    out = json.loads(done.stdout)
    values = {name: out[name] for name in SINGLE_RESULTS}
    for k, weight in enumerate(out["molecular_weights"], start=1):
        values[f"molecular_weight_{k}"] = weight
    # JSON has no NaN or infinity: the tool writes them as the strings "NaN",
    # "Infinity" and "-Infinity", which leave no number to compare bits with.
    for name, value in values.items():
        if isinstance(value, str):
            values[name] = None
    missing = [name for name, value in values.items() if value is None]
    if missing and not missing_ok:
        raise AssertionError(f"the tool gives no finite {missing} for T={temperature}, "
                             f"x={composition}: choose another state")
    return values


def printed_values(text):
    """[(name, value, unit or None)] of the lines "name value [unit]"."""
    lines = []
    for line in text.splitlines():
        fields = line.split()
        if len(fields) not in (2, 3):
            raise AssertionError(f"not a 'name value unit' line: {line!r}")
        # Fortran writes 1.5E+002; float() reads it as written.
        lines.append((fields[0], float(fields[1]), fields[2] if len(fields) == 3 else None))
    return lines
