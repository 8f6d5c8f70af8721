"""Writes the Octave package zebprops-VERSION.tar.gz, the same bytes
wherever and whenever it is built from the same sources:

    python3 bindings/matlab/build_octave_package.py --version VERSION --out DIR/zebprops-VERSION.tar.gz

The build's target octave_package runs it with the project's version,
into dist/ of the build folder.

The tarball is laid out as Octave's `pkg install` expects it: one folder
zebprops-VERSION/ with DESCRIPTION, INDEX, COPYING, the +zebprops functions
under inst/ and the gateway's source with its Makefile under src/, built at
install time against an installed libzebprops-dev. The version comes from
the build; DESCRIPTION's date is the day of the source date epoch."""

import argparse
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "packaging"))

from reproducible_archive import Member, fail, source_date_epoch, write_tar_gz  # noqa: E402

FUNCTIONS = os.path.join(HERE, "+zebprops")


def filled(template, values):
    """The template with each @NAME@ replaced; a name without a value is an error."""
    with open(template, encoding="utf-8") as f:
        text = f.read()

    def value(match):
        if match.group(1) not in values:
            fail(f"{template}: no value for @{match.group(1)}@")
        return values[match.group(1)]
    return re.sub(r"@([A-Z]+)@", value, text).encode("utf-8")


def members(version, epoch):
    top = f"zebprops-{version}"
    functions = sorted(name for name in os.listdir(FUNCTIONS) if name.endswith(".m"))
    values = {
        "VERSION": version,
        "DATE": time.strftime("%Y-%m-%d", time.gmtime(epoch)),
        # INDEX lists every function the package holds, so none is left out.
        "FUNCTIONS": "\n".join(" zebprops." + name[:-2] for name in functions),
    }
    found = [
        Member(f"{top}/DESCRIPTION", filled(os.path.join(HERE, "octave", "DESCRIPTION.in"), values)),
        Member(f"{top}/INDEX", filled(os.path.join(HERE, "octave", "INDEX.in"), values)),
        Member.of_file(f"{top}/COPYING", os.path.join(SOURCE, "LICENSE")),
        Member.of_file(f"{top}/src/Makefile", os.path.join(HERE, "octave", "src", "Makefile")),
        Member.of_file(f"{top}/src/zebprops_mex.c", os.path.join(HERE, "zebprops_mex.c")),
    ]
    found += [Member.of_file(f"{top}/inst/+zebprops/{name}", os.path.join(FUNCTIONS, name))
              for name in functions]
    return found


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True, help="the package version, from the build")
    parser.add_argument("--out", required=True, help="the tarball to write")
    args = parser.parse_args(argv)
    if not re.fullmatch(r"[0-9]+(\.[0-9]+)*", args.version):
        parser.error(f"--version {args.version!r} is not a version Octave's pkg accepts")

    epoch = source_date_epoch()
    write_tar_gz(args.out, members(args.version, epoch), epoch)
    print(f"wrote {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
