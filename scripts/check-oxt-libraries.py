"""Checks that the spreadsheet extension of a release carries, for every
platform, the very library of that platform's own build, byte for byte.

    python3 scripts/check-oxt-libraries.py TREE OXT

TREE is the release's source tree, with its build trees under build/. The
table below says, apart from the extension's build rules, which build
each folder of the extension must come from: comparing two releases with
each other cannot see a library taken from the wrong build in both. The
add-in calls the library through Python's ctypes.CDLL, which on 32-bit
Windows calls cdecl, so its DLL is the cdecl build's, never the stdcall
one that Excel's Declare calls. Prints each match; exits 1 naming each
library that is missing or differs."""

import hashlib
import os
import sys
import zipfile

# The extension's library member -> the library of the build it must be.
OWN_BUILDS = {
    "lib/linux-x86_64/libzebprops.so.1": "build/default/lib/libzebprops.so.1",
    "lib/linux-aarch64/libzebprops.so.1": "build/linux-aarch64/lib/libzebprops.so.1",
    "lib/windows-x86_64/zebprops.dll": "build/windows/bin/zebprops.dll",
    "lib/windows-x86/zebprops.dll": "build/windows-x86-cdecl/bin/zebprops.dll",
}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def main(tree, oxt):
    problems = []
    with zipfile.ZipFile(oxt) as extension:
        carried = {name for name in extension.namelist() if name.startswith("lib/")}
        for name in sorted(carried - set(OWN_BUILDS)):
            problems.append(f"{name}: a library of no platform the release builds")
        for member, built in OWN_BUILDS.items():
            path = os.path.join(tree, built)
            if member not in carried:
                problems.append(f"{member}: missing from the extension")
                continue
            if not os.path.isfile(path):
                problems.append(f"{member}: its own build {built} is not there")
                continue
            packed = extension.read(member)
            with open(path, "rb") as f:
                own = f.read()
            if packed != own:
                problems.append(f"{member} ({digest(packed)}) is not {built} ({digest(own)})")
            else:
                print(f"{member} is {built} ({digest(own)})")
    for problem in problems:
        print(f"check-oxt-libraries.py: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[1])
    sys.exit(main(sys.argv[1], sys.argv[2]))
