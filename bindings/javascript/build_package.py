"""Stages the npm package zebprops (package/ as npm installs it) and writes
its tarball as `npm pack` lays one out: package.json, written from the
manifest with the version, and each file given, all under package/.
Written here rather than by npm so that the bytes are the same with any
npm, or none: sorted members, the source date epoch's time stamps, no
owners (packaging/reproducible_archive.py).

    build_package.py --version V --manifest package.json.in --folder DIR --archive OUT NAME=PATH...

The build names the files: those of the manifest's "files", and README.md
and LICENSE, which npm always packs.
"""

import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "packaging"))

from reproducible_archive import Member, fail, write_tar_gz  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    for option in ("--version", "--manifest", "--folder", "--archive"):
        parser.add_argument(option, required=True)
    parser.add_argument("files", nargs="+", metavar="NAME=PATH")
    args = parser.parse_args()

    with open(args.manifest, encoding="utf-8") as f:
        manifest = f.read().replace("@VERSION@", args.version)
    shutil.rmtree(args.folder, ignore_errors=True)
    os.makedirs(args.folder)
    with open(os.path.join(args.folder, "package.json"), "w", encoding="utf-8") as f:
        f.write(manifest)
    for given in args.files:
        name, sep, path = given.partition("=")
        if not sep or not name or os.sep in name:
            fail(f"'{given}' is not NAME=PATH with a plain file name")
        shutil.copyfile(path, os.path.join(args.folder, name))

    members = [Member.of_file(f"package/{name}", os.path.join(args.folder, name))
               for name in sorted(os.listdir(args.folder))]
    for member in members:
        member.executable = False
    write_tar_gz(args.archive, members)


if __name__ == "__main__":
    main()
