"""The build's artifacts are the same bytes when built again: each one
this build can make (the .debs or the Windows zip, the wheel, the Octave
package, the Calc extension) is built twice into two folders, the second time under another
umask and at a later time, and the two must be identical; and every member
of each carries the build's source date epoch, owner root (0), a mode of
0644 or 0755, in sorted order, so that the comparison cannot pass merely
because both builds ran within one second. The compressed manual page and
changelog hold no time or name, the Windows images no link time. The
epoch itself is worked out the same by CMake and by the archive writer for
each kind of source tree."""

import gzip
import io
import os
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest
import zipfile

from install_support import run
from library_under_test import LIBRARY

ENV = os.environ
SOURCE = ENV["ZEBPROPS_SOURCE_DIR"]
VERSION = ENV["ZEBPROPS_VERSION"]
EPOCH = int(ENV["ZEBPROPS_SOURCE_DATE_EPOCH"])
WORK = os.path.join(ENV["ZEBPROPS_INSTALL_WORK"], "reproducible")
GENERATOR = ENV["ZEBPROPS_CPACK_GENERATOR"]
# Empty where the build has no such artifact.
WHEEL_PLATFORM = ENV.get("ZEBPROPS_WHEEL_PLATFORM", "")
OCTAVE_PACKAGE = ENV.get("ZEBPROPS_OCTAVE_PACKAGE") == "1"
OXT_PLATFORM = ENV.get("ZEBPROPS_OXT_PLATFORM", "")
GZIPPED = [p for p in ENV.get("ZEBPROPS_GZIPPED", "").split("|") if p]
PE_IMAGES = [p for p in ENV.get("ZEBPROPS_PE_IMAGES", "").split("|") if p]
ZIP_EPOCH = 315532800  # 1980-01-01, where a tree has no commit
SECOND_UMASK = 0o002  # the first build runs under 0o022
# The scripts get the epoch as the build's targets hand it to them.
SCRIPT_ENV = dict(ENV, SOURCE_DATE_EPOCH=str(EPOCH))


def twice(build):
    """build(folder) run into WORK/<its name>/first and .../second, the
    second under another umask; returns {file name: (first bytes, second
    bytes)}."""
    made = []
    for name, mask in (("first", 0o022), ("second", SECOND_UMASK)):
        folder = os.path.join(WORK, build.__name__, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        previous = os.umask(mask)
        try:
            build(folder)
        finally:
            os.umask(previous)
        files = {}
        for n in sorted(os.listdir(folder)):
            if os.path.isfile(os.path.join(folder, n)):
                with open(os.path.join(folder, n), "rb") as f:
                    files[n] = f.read()
        made.append(files)
    first, second = made
    if sorted(first) != sorted(second):
        raise AssertionError(f"the two builds made {sorted(first)} and {sorted(second)}")
    if not first:
        raise AssertionError(f"{build.__name__} made nothing")
    return {name: (first[name], second[name]) for name in first}


class MemberChecks:
    """Checks of one archive's members, for the test classes below."""

    def each_build(self):
        """(name, bytes) of every artifact of both builds."""
        return [(name, data) for name, both in self.made.items() for data in both]

    def assert_same_bytes(self, made):
        for name, (first, second) in made.items():
            with self.subTest(artifact=name):
                self.assertEqual(first, second, f"{name} differs between the two builds")

    def assert_tar_members(self, where, data, in_order=True):
        with tarfile.open(fileobj=io.BytesIO(data)) as archive:
            members = archive.getmembers()
        self.assertTrue(members, where)
        names = [m.name + ("/" if m.isdir() else "") for m in members]
        if in_order:
            self.assertEqual(names, sorted(names), f"{where}: members not in sorted order")
        for m in members:
            with self.subTest(archive=where, member=m.name):
                self.assertEqual(m.mtime, EPOCH)
                self.assertEqual((m.uid, m.gid), (0, 0))
                self.assertIn((m.uname, m.gname), (("root", "root"), ("", "")))
                if m.isdir():
                    self.assertEqual(m.mode, 0o755)
                elif m.isfile():
                    self.assertIn(m.mode, (0o644, 0o755))
                else:
                    self.assertTrue(m.issym(), "only files, folders and links")

    def assert_zip_members(self, where, data, last=()):
        with zipfile.ZipFile(io.BytesIO(data)) as archive:
            infos = archive.infolist()
        self.assertTrue(infos, where)
        names = [i.filename for i in infos]

        def group(name):
            return max((n for n, start in enumerate(last, 1) if name.startswith(start)), default=0)
        self.assertEqual(names, sorted(names, key=lambda n: (group(n), n)),
                         f"{where}: members not in sorted order")
        stamp = time.gmtime(max(EPOCH, ZIP_EPOCH))[:6]
        for i in infos:
            with self.subTest(archive=where, member=i.filename):
                # A zip holds local time to two seconds, with no zone.
                self.assertEqual(i.date_time, stamp[:5] + (stamp[5] // 2 * 2,))
                self.assertEqual(i.create_system, 3)
                self.assertEqual(i.extra, b"", "no extra field (it would hold times)")
                mode = i.external_attr >> 16
                self.assertIn(mode, (0o40755,) if i.is_dir() else (0o100644, 0o100755))

    def assert_gzip_header(self, where, data):
        self.assertEqual(data[:3], b"\x1f\x8b\x08", where)
        flags, mtime = data[3], struct.unpack_from("<I", data, 4)[0]
        self.assertEqual(flags & 0x08, 0, f"{where}: the gzip header holds a file name")
        self.assertIn(mtime, (0, EPOCH), f"{where}: the gzip header holds the time {mtime}")


@unittest.skipUnless(GENERATOR == "DEB", "this build packages no .debs")
class DebianPackages(unittest.TestCase, MemberChecks):
    @classmethod
    def setUpClass(cls):
        def debs(folder):
            run(ENV["CPACK_COMMAND"], "-G", "DEB", "--config", ENV["ZEBPROPS_CPACK_CONFIG"],
                "-B", folder)
        cls.made = twice(debs)

    def test_five_packages_the_same_bytes_twice(self):
        self.assertEqual(len([n for n in self.made if n.endswith(".deb")]), 5, sorted(self.made))
        self.assert_same_bytes(self.made)

    def test_every_layer_states_the_epoch(self):
        for name, data in self.each_build():
            self.assertTrue(data.startswith(b"!<arch>\n"), name)
            at, seen = 8, []
            while at < len(data):
                header = data[at:at + 60]
                member = header[:16].decode().strip().rstrip("/")
                size = int(header[48:58])
                with self.subTest(package=name, member=member):
                    self.assertEqual(int(header[16:28]), EPOCH)
                    self.assertEqual((int(header[28:34]), int(header[34:40])), (0, 0))
                    self.assertEqual(header[40:48].decode().strip(), "100644")
                body = data[at + 60:at + 60 + size]
                if member.endswith(".tar.gz"):
                    self.assert_gzip_header(f"{name}/{member}", body)
                    # The control archive's order is CPack's own, always
                    # the same: md5sums, control, then the extra files as
                    # debian_packages.cmake lists them.
                    self.assert_tar_members(f"{name}/{member}", body,
                                            in_order=member == "data.tar.gz")
                seen.append(member)
                at += 60 + size + (size & 1)
            self.assertEqual(seen, ["debian-binary", "control.tar.gz", "data.tar.gz"], name)


@unittest.skipUnless(GENERATOR == "ZIP", "this build packages no zip")
class WindowsZip(unittest.TestCase, MemberChecks):
    @classmethod
    def setUpClass(cls):
        def zips(folder):
            run(ENV["CPACK_COMMAND"], "-G", "ZIP", "--config", ENV["ZEBPROPS_CPACK_CONFIG"],
                "-B", folder)
        cls.made = twice(zips)

    def test_the_zip_the_same_bytes_twice(self):
        self.assertEqual(len([n for n in self.made if n.endswith(".zip")]), 1, sorted(self.made))
        self.assert_same_bytes(self.made)

    def test_every_member_states_the_epoch(self):
        for name, data in self.each_build():
            self.assert_zip_members(name, data)


@unittest.skipUnless(WHEEL_PLATFORM, "this build makes no wheel")
class Wheel(unittest.TestCase, MemberChecks):
    @classmethod
    def setUpClass(cls):
        def wheel(folder):
            run(ENV["ZEBPROPS_PYTHON"], os.path.join(SOURCE, "bindings/python/build_wheel.py"),
                "--library", LIBRARY, "--loop", ENV["ZEBPROPS_ARRAYS_LIBRARY"],
                "--version-module", ENV["ZEBPROPS_VERSION_MODULE"], "--platform", WHEEL_PLATFORM,
                "--version", VERSION, "--work", folder + ".work", "--out", folder, env=SCRIPT_ENV)
        cls.made = twice(wheel)

    def test_the_wheel_the_same_bytes_twice(self):
        self.assertEqual(list(self.made), [f"zebprops-{VERSION}-py3-none-{WHEEL_PLATFORM}.whl"])
        self.assert_same_bytes(self.made)

    def test_every_member_states_the_epoch_metadata_last(self):
        dist_info = f"zebprops-{VERSION}.dist-info/"
        for name, data in self.each_build():
            self.assert_zip_members(name, data, last=(dist_info, dist_info + "RECORD"))
            with zipfile.ZipFile(io.BytesIO(data)) as archive:
                self.assertEqual(archive.namelist()[-1], dist_info + "RECORD")


@unittest.skipUnless(OCTAVE_PACKAGE, "this build makes no Octave package")
class OctavePackage(unittest.TestCase, MemberChecks):
    @classmethod
    def setUpClass(cls):
        def octave(folder):
            run(sys.executable, os.path.join(SOURCE, "bindings/matlab/build_octave_package.py"),
                "--version", VERSION, "--out", os.path.join(folder, f"zebprops-{VERSION}.tar.gz"),
                env=SCRIPT_ENV)
        cls.made = twice(octave)

    def test_the_package_the_same_bytes_twice(self):
        self.assert_same_bytes(self.made)

    def test_every_member_states_the_epoch(self):
        for name, data in self.each_build():
            self.assertEqual(struct.unpack_from("<I", data, 4)[0], EPOCH, name)
            self.assert_gzip_header(name, data)
            self.assert_tar_members(name, gzip.decompress(data))


# The native Calc add-in, where the build made one.
NATIVE = [f"--native={OXT_PLATFORM}={ENV['ZEBPROPS_CALC_NATIVE']}"] \
    if ENV.get("ZEBPROPS_CALC_NATIVE") else []


@unittest.skipUnless(OXT_PLATFORM, "this build makes no Calc extension")
class CalcExtension(unittest.TestCase, MemberChecks):
    @classmethod
    def setUpClass(cls):
        def oxt(folder):
            run(ENV["ZEBPROPS_PYTHON"], os.path.join(SOURCE, "bindings/libreoffice/build_oxt.py"),
                "--version", VERSION, "--version-module", ENV["ZEBPROPS_VERSION_MODULE"],
                "--interface", ENV["ZEBPROPS_CALC_INTERFACE"],
                "--out", os.path.join(folder, f"zebprops-{VERSION}.oxt"),
                "--library", OXT_PLATFORM + "=" + LIBRARY, *NATIVE, env=SCRIPT_ENV)
        cls.made = twice(oxt)

    def test_the_extension_the_same_bytes_twice(self):
        self.assert_same_bytes(self.made)

    def test_every_member_states_the_epoch(self):
        for name, data in self.each_build():
            self.assert_zip_members(name, data)


@unittest.skipUnless(GZIPPED, "this build compresses no manual page or changelog")
class CompressedDocuments(unittest.TestCase, MemberChecks):
    def test_no_time_or_name_inside(self):
        for path in GZIPPED:
            with open(path, "rb") as f:
                self.assert_gzip_header(path, f.read())


@unittest.skipUnless(PE_IMAGES, "this build links no Windows images")
class WindowsImages(unittest.TestCase):
    def test_no_link_time_inside(self):
        for path in PE_IMAGES:
            with open(path, "rb") as f:
                image = f.read()
            header = struct.unpack_from("<I", image, 0x3c)[0]
            self.assertEqual(image[header:header + 4], b"PE\0\0", path)
            with self.subTest(image=os.path.basename(path), field="file header"):
                self.assertEqual(struct.unpack_from("<I", image, header + 8)[0], 0)
            # The export table's own time stamp, where the image exports.
            optional = header + 24
            magic = struct.unpack_from("<H", image, optional)[0]
            directories = optional + (96 if magic == 0x10b else 112)
            export_rva, export_size = struct.unpack_from("<II", image, directories)
            if export_size == 0:
                continue
            sections = optional + struct.unpack_from("<H", image, header + 20)[0]
            for n in range(struct.unpack_from("<H", image, header + 6)[0]):
                size, rva, _, offset = struct.unpack_from("<IIII", image, sections + 40 * n + 8)
                if rva <= export_rva < rva + size:
                    stamp = struct.unpack_from("<I", image, export_rva - rva + offset + 4)[0]
                    with self.subTest(image=os.path.basename(path), field="export table"):
                        self.assertEqual(stamp, 0)


class Epoch(unittest.TestCase):
    """Where the epoch comes from, for each kind of source tree: CMake's
    module (at configure time) and the archive writer (when a script runs
    without it) must agree."""

    def epochs(self, tree, environment):
        env = {k: v for k, v in ENV.items() if k != "SOURCE_DATE_EPOCH"}
        env.update(environment)
        for folder, module in (("cmake", "source_date_epoch.cmake"),
                               ("packaging", "reproducible_archive.py")):
            os.makedirs(os.path.join(tree, folder), exist_ok=True)
            shutil.copy(os.path.join(SOURCE, folder, module), os.path.join(tree, folder))
        script = os.path.join(tree, "print_epoch.cmake")
        with open(script, "w") as f:
            f.write('include("${PROJECT_SOURCE_DIR}/cmake/source_date_epoch.cmake")\n'
                    'message(STATUS "epoch ${ZEBPROPS_SOURCE_DATE_EPOCH}")\n')
        cmake = subprocess.run([ENV["CMAKE_COMMAND"], f"-DPROJECT_SOURCE_DIR={tree}", "-P", script],
                               env=env, capture_output=True, text=True, check=True)
        printed = [line.split()[-1] for line in cmake.stdout.splitlines()
                   if line.startswith("-- epoch ")]
        python = subprocess.run(
            [sys.executable, "-c", "import reproducible_archive as r; print(r.source_date_epoch())"],
            cwd=os.path.join(tree, "packaging"), env=env, capture_output=True, text=True, check=True)
        return int(printed[0]), int(python.stdout)

    def git(self, tree, *args, date=None):
        env = dict(ENV, GIT_AUTHOR_NAME="a", GIT_AUTHOR_EMAIL="a@example.invalid",
                   GIT_COMMITTER_NAME="a", GIT_COMMITTER_EMAIL="a@example.invalid")
        if date is not None:
            env["GIT_AUTHOR_DATE"] = env["GIT_COMMITTER_DATE"] = f"@{date} +0000"
        subprocess.run(["git", "-C", tree, *args], env=env, check=True, capture_output=True)

    def test_each_kind_of_tree(self):
        with tempfile.TemporaryDirectory(dir=WORK if os.path.isdir(WORK) else None) as scratch:
            checkout = os.path.join(scratch, "checkout")
            os.makedirs(checkout)
            self.git(checkout, "init", "-q")
            self.git(checkout, "commit", "-q", "--allow-empty", "-m", "first", date=1500000000)
            self.git(checkout, "commit", "-q", "--allow-empty", "-m", "last", date=1600000000)
            no_commit = os.path.join(scratch, "no-commit")
            os.makedirs(no_commit)
            self.git(no_commit, "init", "-q")
            cases = [
                # (tree, environment, epoch)
                ("a checkout: its last commit", checkout, {}, 1600000000),
                ("SOURCE_DATE_EPOCH over the commit", checkout, {"SOURCE_DATE_EPOCH": "42"}, 42),
                ("an unpacked tarball", os.path.join(scratch, "tarball"), {}, ZIP_EPOCH),
                ("a tarball inside another checkout", os.path.join(checkout, "unpacked"), {},
                 ZIP_EPOCH),
                ("a checkout with no commit", no_commit, {}, ZIP_EPOCH),
            ]
            for what, tree, environment, epoch in cases:
                with self.subTest(what):
                    self.assertEqual(self.epochs(tree, environment), (epoch, epoch))


if __name__ == "__main__":
    unittest.main()
