"""The five .debs that `cpack -G DEB` makes (the package_debs fixture), as
dpkg and lintian see them: names, control fields and members, Depends,
contents with their modes, the Debian documents in each, lintian's verdict,
and the tool unpacked with the library. A cross build's packages are for
its target's architecture, read with its binutils and run through its
emulator."""

import gzip
import os
import re
import unittest

import install_support
from install_support import PACKAGES, run
from library_files import LINUX_LOOP

ENV = os.environ
VERSION = ENV["ZEBPROPS_VERSION"]
DEBS = ENV["ZEBPROPS_DEBS"]
SOURCE = ENV["ZEBPROPS_SOURCE_DIR"]
PREFIX = "usr"
# The oldest glibc the library supports; Depends never asks for less.
GLIBC_FLOOR = (2, 17)
# Shared libraries that package libc6 provides.
LIBC6_LIBRARIES = re.compile(r"^(libc\.so\.6|libm\.so\.6|ld-linux[-\w.]*\.so\.\d+)$")
ARCHITECTURE = ENV.get("ZEBPROPS_DEB_ARCHITECTURE") or run("dpkg", "--print-architecture").strip()
READELF = ENV.get("ZEBPROPS_READELF") or "readelf"
OBJDUMP = ENV.get("ZEBPROPS_OBJDUMP") or "objdump"
EMULATOR = [part for part in ENV.get("ZEBPROPS_EMULATOR", "").split("|") if part]


def version_tuple(text):
    return tuple(int(part) for part in text.split("."))


def debian_version():
    """The version the packages carry: the project's, with the Debian
    revision of the newest changelog entry."""
    with open(ENV["ZEBPROPS_DEBIAN_CHANGELOG"], encoding="utf-8") as f:
        match = re.match(r"zebprops \(([^)]+)\) ", f.readline())
    return match.group(1)


def deb_file(package):
    architecture = "all" if package == "python3-zebprops" else ARCHITECTURE
    return os.path.join(DEBS, "%s_%s_%s.deb" % (package, debian_version(), architecture))


def field(package, name):
    return run("dpkg-deb", "-f", deb_file(package), name).strip()


def glibc_needed(binary, also=()):
    """The newest GLIBC_ version binary binds to, never below the floor;
    checks on the way that it needs no library from outside libc6 (but
    those named in also)."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                        run(READELF, "-d", binary))
    outside = [library for library in needed
               if not LIBC6_LIBRARIES.match(library) and library not in also]
    if outside:
        raise AssertionError("%s needs %s" % (binary, outside))
    versions = re.findall(r"\(GLIBC_([0-9.]+)\)", run(OBJDUMP, "-T", binary))
    return max([GLIBC_FLOOR] + [version_tuple(v) for v in versions])


class DebPackages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.unpacked = {}
        for package in PACKAGES.values():
            target = os.path.join(DEBS, "unpacked", package)
            os.makedirs(target)
            run("dpkg-deb", "-x", deb_file(package), target)
            cls.unpacked[package] = target

    def test_exactly_the_five_packages_are_built(self):
        debs = sorted(name for name in os.listdir(DEBS) if name.endswith(".deb"))
        self.assertEqual(debs, sorted(os.path.basename(deb_file(p)) for p in PACKAGES.values()))

    def test_the_debian_version_is_the_project_version_and_a_revision(self):
        self.assertRegex(debian_version(), r"^%s-[0-9]+$" % re.escape(VERSION))

    def test_control_fields(self):
        sections = {"libzebprops1": "libs", "libzebprops-arrays1": "libs",
                    "libzebprops-dev": "libdevel", "zebprops": "science",
                    "python3-zebprops": "python"}
        for package in PACKAGES.values():
            with self.subTest(package):
                self.assertEqual(field(package, "Package"), package)
                self.assertEqual(field(package, "Version"), debian_version())
                self.assertEqual(field(package, "Source"), "zebprops")
                self.assertEqual(field(package, "Section"), sections[package])
                self.assertEqual(field(package, "Architecture"),
                                 "all" if package == "python3-zebprops" else ARCHITECTURE)
                self.assertRegex(field(package, "Maintainer"), r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")
                description = field(package, "Description").splitlines()
                self.assertGreater(len(description), 1, "no long description")
                for line in description:
                    self.assertLessEqual(len(line), 80, line)

    def test_each_package_has_its_own_synopsis(self):
        synopses = [field(p, "Description").splitlines()[0] for p in PACKAGES.values()]
        self.assertEqual(len(set(synopses)), len(synopses), synopses)

    def test_library_depends_on_libc6_alone_at_the_glibc_it_binds(self):
        library = os.path.join(self.unpacked["libzebprops1"], PREFIX,
                               install_support.directories()["libdir"], install_support.soname())
        needed = glibc_needed(library)
        self.assertLessEqual(needed, GLIBC_FLOOR)
        self.assertEqual(field("libzebprops1", "Depends"), "libc6 (>= 2.17)")

    def test_dev_and_tool_depend_on_this_exact_library(self):
        exact = "libzebprops1 (= %s)" % debian_version()
        self.assertEqual(field("libzebprops-dev", "Depends"), exact)
        tool = os.path.join(self.unpacked["zebprops"], PREFIX,
                            install_support.directories()["bindir"], "zebprops")
        glibc = ".".join(str(part) for part in glibc_needed(tool))
        self.assertEqual(field("zebprops", "Depends"), "%s, libc6 (>= %s)" % (exact, glibc))

    def test_array_loop_depends_on_the_library_and_libc6_alone(self):
        loop = os.path.join(self.unpacked["libzebprops-arrays1"], PREFIX,
                            install_support.directories()["libdir"], LINUX_LOOP)
        glibc = ".".join(str(part) for part in glibc_needed(loop, [install_support.soname()]))
        self.assertEqual(field("libzebprops-arrays1", "Depends"),
                         "libzebprops1 (>= %s), libc6 (>= %s)" % (VERSION, glibc))

    def test_python_package_depends_and_recommends(self):
        # Pure Python: the library and the array loop come from their packages.
        self.assertEqual(field("python3-zebprops", "Depends"),
                         "libzebprops1 (>= %s), libzebprops-arrays1 (>= %s), python3"
                         % (VERSION, VERSION))
        self.assertEqual(field("python3-zebprops", "Recommends"),
                         "python3-numpy, python3-matplotlib")

    def test_no_other_relations(self):
        for package in PACKAGES.values():
            for name in ("Pre-Depends", "Suggests", "Conflicts", "Breaks", "Provides"):
                with self.subTest(package=package, field=name):
                    self.assertEqual(field(package, name), "")
            if package != "python3-zebprops":
                self.assertEqual(field(package, "Recommends"), "")

    def control_members(self, package):
        listing = run("dpkg-deb", "-I", deb_file(package))
        return set(re.findall(r"(?m)^\s+\d+ bytes,\s+\d+ lines\s+\*?\s+(\S+)", listing))

    def test_control_members(self):
        expected = {
            "libzebprops1": {"control", "md5sums", "shlibs", "triggers"},
            "libzebprops-arrays1": {"control", "md5sums", "shlibs", "triggers"},
            "libzebprops-dev": {"control", "md5sums"},
            "zebprops": {"control", "md5sums"},
            "python3-zebprops": {"control", "md5sums", "postinst", "prerm"},
        }
        for package, members in expected.items():
            with self.subTest(package):
                self.assertEqual(self.control_members(package), members)

    def test_library_registers_with_the_loader_through_the_trigger(self):
        deb = deb_file("libzebprops1")
        shlibs = run("dpkg-deb", "-I", deb, "shlibs").strip()
        major = VERSION.split(".")[0]
        self.assertEqual(shlibs, "libzebprops %s libzebprops1 (>= %s)" % (major, VERSION))
        triggers = [line.strip() for line in run("dpkg-deb", "-I", deb, "triggers").splitlines()
                    if line.strip() and not line.lstrip().startswith("#")]
        self.assertEqual(triggers, ["activate-noawait ldconfig"])
        deb = deb_file("libzebprops-arrays1")
        self.assertEqual(run("dpkg-deb", "-I", deb, "shlibs").strip(),
                         "libzebprops_arrays %s libzebprops-arrays1 (>= %s)" % (major, VERSION))
        triggers = [line.strip() for line in run("dpkg-deb", "-I", deb, "triggers").splitlines()
                    if line.strip() and not line.lstrip().startswith("#")]
        self.assertEqual(triggers, ["activate-noawait ldconfig"])

    def test_python_scripts_compile_and_clean_the_byte_code(self):
        deb = deb_file("python3-zebprops")
        self.assertIn("py3compile -p python3-zebprops", run("dpkg-deb", "-I", deb, "postinst"))
        prerm = run("dpkg-deb", "-I", deb, "prerm")
        self.assertIn("py3clean -p python3-zebprops", prerm)
        self.assertIn("rm -rf /usr/lib/python3/dist-packages/zebprops/__pycache__", prerm)

    def listing(self, package):
        """path -> (mode, owner, link target) of every member."""
        members = {}
        for line in run("dpkg-deb", "-c", deb_file(package)).splitlines():
            mode, owner, _size, _date, _time, path, *link = line.split()
            members[path[len("./"):].rstrip("/")] = (mode, owner, link)
        return members

    def test_contents_owners_and_modes(self):
        tool = PREFIX + "/" + install_support.directories()["bindir"] + "/zebprops"
        components = install_support.expected_files_by_component()
        for component, package in PACKAGES.items():
            with self.subTest(package):
                listing = self.listing(package)
                documents = {"%s/share/doc/%s/%s" % (PREFIX, package, name)
                             for name in ("copyright", "changelog.Debian.gz")}
                expected = {PREFIX + "/" + path for path in components[component]} | documents
                files = {path for path, (mode, _, _) in listing.items()
                         if not mode.startswith("d")}
                self.assertEqual(files, expected)
                for path, (mode, owner, link) in listing.items():
                    self.assertEqual(owner, "root/root", path)
                    self.assertTrue(path == PREFIX or path.startswith(PREFIX + "/"), path)
                    if mode.startswith("d"):
                        self.assertEqual(mode, "drwxr-xr-x", path)
                    elif mode.startswith("l"):
                        self.assertEqual(link, ["->", install_support.soname()], path)
                    else:
                        self.assertEqual(mode, "-rwxr-xr-x" if path == tool else "-rw-r--r--",
                                         path)

    def test_library_is_in_the_multiarch_directory(self):
        multiarch = run("dpkg-architecture", "-a", ARCHITECTURE, "-qDEB_HOST_MULTIARCH").strip()
        self.assertIn("usr/lib/%s/%s" % (multiarch, install_support.soname()),
                      self.listing("libzebprops1"))

    def test_copyright_is_machine_readable_and_holds_the_license(self):
        license_lines = install_support.read(os.path.join(SOURCE, "LICENSE")).splitlines()
        holder = next(line for line in license_lines if line.startswith("Copyright (c) "))
        for package in PACKAGES.values():
            with self.subTest(package):
                text = install_support.read(os.path.join(
                    self.unpacked[package], PREFIX, "share/doc", package, "copyright"))
                self.assertTrue(text.startswith(
                    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
                self.assertIn("\nCopyright: %s\n" % holder[len("Copyright (c) "):], text)
                self.assertIn("\nLicense: Expat\n", text)
                body = [line[1:] for line in text.split("\nLicense: Expat\n", 1)[1].splitlines()]
                body = ["" if line == "." else line for line in body]
                start = license_lines.index(holder) + 2
                self.assertEqual(body, license_lines[start:])

    def test_changelog_is_the_debian_changelog_compressed_without_a_time_stamp(self):
        source = install_support.read(ENV["ZEBPROPS_DEBIAN_CHANGELOG"])
        for package in PACKAGES.values():
            with self.subTest(package):
                path = os.path.join(self.unpacked[package], PREFIX, "share/doc", package,
                                    "changelog.Debian.gz")
                with open(path, "rb") as f:
                    header = f.read(10)
                self.assertEqual(header[4:8], b"\0\0\0\0", "gzip header holds a time stamp")
                with gzip.open(path, "rt", encoding="utf-8") as f:
                    self.assertEqual(f.read(), source)

    def test_pkg_config_file_names_usr(self):
        libdir = install_support.directories()["libdir"]
        text = install_support.read(os.path.join(
            self.unpacked["libzebprops-dev"], PREFIX, libdir, "pkgconfig/zebprops.pc"))
        self.assertIn("prefix=/usr\n", text)
        self.assertIn("libdir=${prefix}/%s\n" % libdir, text)

    def test_manual_page_is_the_configured_page_compressed(self):
        path = os.path.join(self.unpacked["zebprops"], PREFIX,
                            install_support.directories()["mandir"], "man1/zebprops.1.gz")
        with gzip.open(path, "rt", encoding="utf-8") as f:
            self.assertEqual(f.read(), install_support.read(ENV["ZEBPROPS_MAN_PAGE"]))


class UnpackedTool(unittest.TestCase):
    """The library's and the tool's packages unpacked into one tree: the tool
    finds the library where the packages put it, relative to itself."""

    def test_tool_runs_with_the_unpacked_library(self):
        tree = os.path.join(DEBS, "unpacked-together")
        for package in ("libzebprops1", "zebprops"):
            run("dpkg-deb", "-x", deb_file(package), tree)
        tool = os.path.join(tree, PREFIX, install_support.directories()["bindir"], "zebprops")
        env = {k: v for k, v in ENV.items() if k not in ("LD_LIBRARY_PATH", "ZEBPROPS_LIBRARY")}
        out = run(*EMULATOR, tool, "eval", "--temperature", "300", "--composition", "0,1,0,0",
                  env=env)
        self.assertRegex(out, r"(?m)^average_molecular_weight\s+120\.19499969482422\s")
        self.assertRegex(out, r"(?m)^molecular_weight_2\s+120\.19499969482422\s")


class Lintian(unittest.TestCase):
    """No error on any package; every warning is one docs/installing.md
    names (with its reason)."""

    def test_no_errors_and_only_documented_warnings(self):
        debs = [deb_file(p) for p in PACKAGES.values()]
        out = run("lintian", "--tag-display-limit", "0", *debs)
        errors = [line for line in out.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [], out)
        documented = install_support.read(os.path.join(SOURCE, "docs/installing.md"))
        for line in out.splitlines():
            if line.startswith("W:"):
                tag = line.split()[2]
                self.assertIn("`%s`" % tag, documented, line)


if __name__ == "__main__":
    unittest.main()
