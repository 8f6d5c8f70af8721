"""Builds a binary wheel of the zebprops package with a built library inside
it, offline: Debian's pip, setuptools and wheel, no package index and no
isolated build environment (there is none to download).

    python3 build_wheel.py --library PATH --loop PATH --version-module PATH \
        --platform TAG --version X.Y.Z --work DIR --out DIR

The package and its pyproject.toml are copied into a staging folder under
--work together with the library, the array loop and the build's
generated _version.py (the version and the libraries' file names), so the
source tree is never written to;
the wheel, named for TAG (manylinux2014_x86_64, win_amd64), goes to --out.
pip's wheel is then rewritten to be the same bytes wherever and whenever it
is built from the same sources (packaging/reproducible_archive.py: sorted, the
source date epoch's time stamps, modes 0644 and 0755), the .dist-info/
last with its RECORD made again in that order. Prints the wheel's path."""

import argparse
import base64
import hashlib
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "packaging"))

from reproducible_archive import Member, fail, members_of_zip, write_zip  # noqa: E402


def stage(library, loop, version_module, platform, staging):
    shutil.rmtree(staging, ignore_errors=True)
    shutil.copytree(os.path.join(HERE, "zebprops"), os.path.join(staging, "zebprops"),
                    ignore=shutil.ignore_patterns("__pycache__", "*.pyc"))
    shutil.copy(os.path.join(HERE, "pyproject.toml"), staging)
    shutil.copy(library, os.path.join(staging, "zebprops"))
    shutil.copy(loop, os.path.join(staging, "zebprops"))
    shutil.copy(version_module, os.path.join(staging, "zebprops", "_version.py"))
    # The package holds no extension module, so bdist_wheel would call it pure
    # (py3-none-any); the bundled library ties it to one platform.
    with open(os.path.join(staging, "setup.cfg"), "w", encoding="utf-8") as f:
        f.write(f"[bdist_wheel]\npython_tag = py3\nplat_name = {platform}\n")


def record_hash(data):
    digest = hashlib.sha256(data).digest()
    return "sha256=" + base64.urlsafe_b64encode(digest).rstrip(b"=").decode("ascii")


def rewrite(built, wheel, version):
    """The wheel pip built, again at `wheel`, reproducibly, with a RECORD
    listing every other member in the order they are written."""
    dist_info = f"zebprops-{version}.dist-info/"
    record = dist_info + "RECORD"
    members, _ = members_of_zip(built)
    members = [m for m in members if m.name != record]
    last = (dist_info, record)
    ordered = sorted(members, key=lambda m: (m.name.startswith(dist_info), m.name))
    lines = [f"{m.name},{record_hash(m.data)},{len(m.data)}" for m in ordered]
    lines.append(f"{record},,")
    members.append(Member(record, ("\n".join(lines) + "\n").encode("utf-8")))
    write_zip(wheel, members, last=last)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", required=True)
    parser.add_argument("--loop", required=True, help="the array loop")
    parser.add_argument("--version-module", required=True,
                        help="the _version.py the build wrote")
    parser.add_argument("--platform", required=True)
    parser.add_argument("--version", required=True, help="the version, for the wheel's name")
    parser.add_argument("--work", required=True, help="scratch folder for the staged package")
    parser.add_argument("--out", required=True, help="folder the wheel is written to")
    args = parser.parse_args(argv)

    staging = os.path.join(os.path.abspath(args.work), "staging")
    stage(args.library, args.loop, args.version_module, args.platform, staging)
    name = f"zebprops-{args.version}-py3-none-{args.platform}.whl"
    # pip's own wheel stays in the work folder; only the rewritten one goes out.
    pip_out = os.path.join(os.path.abspath(args.work), "pip")
    shutil.rmtree(pip_out, ignore_errors=True)
    env = dict(os.environ, PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1",
               PYTHONDONTWRITEBYTECODE="1")
    done = subprocess.run([sys.executable, "-m", "pip", "wheel", "--no-index",
                           "--no-build-isolation", "--no-deps", "--no-cache-dir", "--quiet",
                           "--wheel-dir", pip_out, staging],
                          cwd=args.work, env=env, capture_output=True, text=True)
    built = os.path.join(pip_out, name)
    if done.returncode != 0 or not os.path.isfile(built):
        sys.stderr.write(done.stdout + done.stderr)
        fail(f"{built} was not built")
    wheel = os.path.join(os.path.abspath(args.out), name)
    rewrite(built, wheel, args.version)
    print(wheel)
    return 0


if __name__ == "__main__":
    sys.exit(main())
