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

# The extension's folder -> the folder of the build its library must come
# from. The library is the one file in the extension's folder, under the
# name its build gave it, which the build's folder must hold too.
OWN_BUILDS = {
    "lib/linux-x86_64": "build/default/lib",
    "lib/linux-aarch64": "build/linux-aarch64/lib",
    "lib/windows-x86_64": "build/windows/bin",
    "lib/windows-x86": "build/windows-x86-cdecl/bin",
}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def main(tree, oxt):
    problems = []
    with zipfile.ZipFile(oxt) as extension:
        carried = [name for name in extension.namelist()
                   if name.startswith("lib/") and not name.endswith("/")]
        by_folder = {}
        for name in carried:
            by_folder.setdefault(os.path.dirname(name), []).append(name)
        for folder in sorted(set(by_folder) - set(OWN_BUILDS)):
            problems.append(f"{folder}: a library of no platform the release builds")
        for folder, build in OWN_BUILDS.items():
            members = by_folder.get(folder, [])
            if len(members) != 1:
                problems.append(f"{folder}: holds {len(members)} files, not the one library")
                continue
            member = members[0]
            built = os.path.join(build, os.path.basename(member))
            path = os.path.join(tree, built)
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
