"""Stages the calculator page (the files the build names, each under its own
name, and the module's bytes as a classic script) and zips it reproducibly
(packaging/reproducible_archive.py).

A page opened from disk may not fetch the module, so zebprops-module.js
holds it in base64, as globalThis.zebpropsModuleBase64.

    build_page.py --version V --module zebprops.wasm --folder DIR --archive OUT FILE...
"""

import argparse
import base64
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "packaging"))

from reproducible_archive import fail, members_of_tree, write_zip  # noqa: E402

MODULE_SCRIPT = "zebprops-module.js"


def main():
    parser = argparse.ArgumentParser()
    for option in ("--version", "--module", "--folder", "--archive"):
        parser.add_argument(option, required=True)
    parser.add_argument("files", nargs="+", metavar="FILE")
    args = parser.parse_args()

    names = [os.path.basename(path) for path in args.files] + [MODULE_SCRIPT]
    if len(set(names)) != len(names):
        fail(f"two of the page's files have one name: {sorted(names)}")
    shutil.rmtree(args.folder, ignore_errors=True)
    os.makedirs(args.folder)
    for path in args.files:
        shutil.copyfile(path, os.path.join(args.folder, os.path.basename(path)))
    with open(args.module, "rb") as f:
        encoded = base64.b64encode(f.read()).decode("ascii")
    with open(os.path.join(args.folder, MODULE_SCRIPT), "w", encoding="utf-8") as f:
        f.write("// The zebprops WebAssembly module, zebprops.wasm, in base64.\n"
                f'globalThis.zebpropsModuleBase64 = "{encoded}";\n')

    members = members_of_tree(f"zebprops-web-{args.version}", args.folder)
    for member in members:
        member.executable = False
    write_zip(args.archive, members)


if __name__ == "__main__":
    main()
