"""The .deb that `cpack -G DEB` makes, as dpkg sees it: its control fields
and members, its contents with their modes, and the binaries inside (their
libc6 dependency, and the tool run from the unpacked tree)."""

import os
import re
import shutil
import unittest

import install_support
from install_support import run

ENV = os.environ
VERSION = ENV["ZEBPROPS_VERSION"]
WORK = os.path.join(ENV["ZEBPROPS_INSTALL_WORK"], "deb")
INSTALL_PREFIX = "usr"
# The oldest glibc the library supports; Depends never asks for less.
GLIBC_FLOOR = (2, 17)
# Shared libraries that package libc6 provides.
LIBC6_LIBRARIES = re.compile(r"^(libc\.so\.6|libm\.so\.6|ld-linux[-\w.]*\.so\.\d+)$")


def version_tuple(text):
    return tuple(int(part) for part in text.split("."))


class DebPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        run(ENV["CPACK_COMMAND"], "-G", "DEB", "--config", ENV["ZEBPROPS_CPACK_CONFIG"], "-B", WORK)
        architecture = run("dpkg", "--print-architecture").strip()
        cls.deb = os.path.join(WORK, "zebprops_%s_%s.deb" % (VERSION, architecture))
        cls.architecture = architecture
        cls.unpacked = os.path.join(WORK, "unpacked")
        run("dpkg-deb", "-x", cls.deb, cls.unpacked)

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "zebprops")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Architecture"), self.architecture)
        self.assertEqual(self.field("Section"), "libs")
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")
        description = self.field("Description").splitlines()
        self.assertEqual(description[0],
                         "Physical properties of a fixed four-component liquid mixture")
        self.assertGreater(len(description), 1, "no long description")
        for line in description:
            self.assertLessEqual(len(line), 80, line)

    def test_depends_on_libc6_alone_at_the_glibc_its_binaries_need(self):
        depends = self.field("Depends")
        match = re.fullmatch(r"libc6 \(>= ([0-9.]+)\)", depends)
        self.assertIsNotNone(match, depends)
        needed_glibc = GLIBC_FLOOR
        for binary in self.elf_files():
            needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                                run("readelf", "-d", binary))
            for library in needed:
                self.assertRegex(library, LIBC6_LIBRARIES, binary)
            for version in re.findall(r"\(GLIBC_([0-9.]+)\)", run("objdump", "-T", binary)):
                needed_glibc = max(needed_glibc, version_tuple(version))
        self.assertEqual(version_tuple(match.group(1)), needed_glibc)
        self.assertEqual(self.field("Recommends"), "")
        self.assertEqual(self.field("Pre-Depends"), "")

    def test_library_is_registered_with_the_loader(self):
        members = run("dpkg-deb", "-I", self.deb)
        for member in ("control", "md5sums", "shlibs", "postinst", "postrm"):
            self.assertRegex(members, r"(?m)^\s+\d+ bytes,\s+\d+ lines\s+\*?\s+%s\b" % member)
        shlibs = run("dpkg-deb", "-I", self.deb, "shlibs").strip()
        major = VERSION.split(".")[0]
        self.assertEqual(shlibs, "libzebprops %s zebprops (>= %s)" % (major, VERSION))
        self.assertIn("ldconfig", run("dpkg-deb", "-I", self.deb, "postinst"))

    def test_contents_owners_and_modes(self):
        listing = {}
        for line in run("dpkg-deb", "-c", self.deb).splitlines():
            mode, owner, _size, _date, _time, path, *link = line.split()
            listing[path[len("./"):]] = (mode, owner, link)
        expected = {INSTALL_PREFIX + "/" + path for path in install_support.expected_files()}
        files = {path for path, (mode, _, _) in listing.items() if not mode.startswith("d")}
        self.assertEqual(files, expected)
        tool = INSTALL_PREFIX + "/" + install_support.directories()["bindir"] + "/zebprops"
        for path, (mode, owner, link) in listing.items():
            with self.subTest(path):
                self.assertEqual(owner, "root/root")
                self.assertTrue(path.startswith(INSTALL_PREFIX + "/"))
                if mode.startswith("d"):
                    self.assertEqual(mode, "drwxr-xr-x")
                elif mode.startswith("l"):
                    self.assertEqual(link, ["->", install_support.soname()])
                else:
                    self.assertEqual(mode, "-rwxr-xr-x" if path == tool else "-rw-r--r--")

    def test_pkg_config_file_names_usr(self):
        libdir = install_support.directories()["libdir"]
        text = install_support.read(
            os.path.join(self.unpacked, INSTALL_PREFIX, libdir, "pkgconfig/zebprops.pc"))
        self.assertIn("prefix=/usr\n", text)

    def test_unpacked_tool_runs_with_the_unpacked_library(self):
        tool = os.path.join(self.unpacked, INSTALL_PREFIX,
                            install_support.directories()["bindir"], "zebprops")
        env = {k: v for k, v in ENV.items() if k not in ("LD_LIBRARY_PATH", "ZEBPROPS_LIBRARY")}
        out = run(tool, "eval", "--temperature", "300", "--composition", "0,1,0,0", env=env)
        self.assertRegex(out, r"(?m)^average_molecular_weight\s+120\.19499969482422\s")

    def elf_files(self):
        found = []
        for root, _, names in os.walk(self.unpacked):
            for name in names:
                path = os.path.join(root, name)
                if not os.path.islink(path):
                    with open(path, "rb") as f:
                        if f.read(4) == b"\x7fELF":
                            found.append(path)
        self.assertEqual(len(found), 2, found)
        return found


if __name__ == "__main__":
    unittest.main()
