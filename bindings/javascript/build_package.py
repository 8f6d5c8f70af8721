"""Stages the npm package zebprops (package/ as npm installs it) and writes
its tarball as `npm pack` lays one out: every file under package/, named
in package.json's "files" or always packed (package.json, README.md,
LICENSE). Written here rather than by npm so that the bytes are the same
with any npm, or none: sorted members, the source date epoch's time
stamps, no owners (packaging/reproducible_archive.py).

    build_package.py --version V --module zebprops.wasm --index index.js --folder DIR --tgz OUT

--index is the index.js the build wrote from index.js.in.
"""

import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "packaging"))

from reproducible_archive import Member, write_tar_gz  # noqa: E402

COPIED = {"index.d.ts": os.path.join(HERE, "index.d.ts"),
          "README.md": os.path.join(HERE, "README.md"),
          "LICENSE": os.path.join(SOURCE, "LICENSE")}


def main():
    parser = argparse.ArgumentParser()
    for option in ("--version", "--module", "--index", "--folder", "--tgz"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    with open(os.path.join(HERE, "package.json.in"), encoding="utf-8") as f:
        manifest = f.read().replace("@VERSION@", args.version)
    files = dict(COPIED, **{"index.js": args.index, "zebprops.wasm": args.module})

    shutil.rmtree(args.folder, ignore_errors=True)
    os.makedirs(args.folder)
    with open(os.path.join(args.folder, "package.json"), "w", encoding="utf-8") as f:
        f.write(manifest)
    for name, path in files.items():
        shutil.copyfile(path, os.path.join(args.folder, name))

    members = [Member.of_file(f"package/{name}", os.path.join(args.folder, name))
               for name in sorted(os.listdir(args.folder))]
    for member in members:
        member.executable = False
    write_tar_gz(args.tgz, members)


if __name__ == "__main__":
    main()
