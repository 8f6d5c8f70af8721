"""Every artifact of the build states the project's one version, asked
for the way its users would ask: the tool's --version, the installed Python
package's __version__, the manual page's title line, the pkg-config file,
the CMake package's version file, each .deb's control field and changelog,
the wheel's metadata, the Octave package's DESCRIPTION and the Calc
extension's description.xml. The expected
version is the one project() sets, handed over by CTest."""

import glob
import io
import gzip
import os
import re
import subprocess
import sys
import tarfile
import unittest
import zipfile

import install_support

ENV = os.environ
VERSION = ENV["ZEBPROPS_VERSION"]
BUILD = ENV["ZEBPROPS_BUILD_DIR"]
# The artifact targets this build has (a build without the wheel or the
# Octave package leaves them out).
TARGETS = ENV.get("ZEBPROPS_ARTIFACT_TARGETS", "").split("|")


def built(target, pattern):
    """Builds one of the build's artifact targets and returns its file."""
    subprocess.run([ENV["CMAKE_COMMAND"], "--build", BUILD, "--target", target],
                   check=True, capture_output=True, timeout=600)
    found = sorted(glob.glob(os.path.join(BUILD, "dist", pattern)))
    if len(found) != 1:
        raise AssertionError(f"target {target} wrote {found}, want one {pattern}")
    return found[0]


class ArtifactVersions(unittest.TestCase):
    def test_installed_prefix(self):
        d = install_support.directories()
        prefix = ENV["ZEBPROPS_PREFIX"]
        tool = subprocess.run([os.path.join(prefix, d["bindir"], "zebprops"), "--version"],
                              capture_output=True, text=True, check=True)
        python = subprocess.run(
            [sys.executable, "-c", "import zebprops; print(zebprops.__version__)"],
            env={**ENV, "PYTHONPATH": os.path.join(prefix, install_support.PYTHON_PACKAGE_DIR,
                                                   "..")},
            capture_output=True, text=True, check=True)
        with gzip.open(os.path.join(prefix, d["mandir"], "man1", "zebprops.1.gz"), "rt") as f:
            title = next(line for line in f if line.startswith(".TH "))
        with open(os.path.join(prefix, d["libdir"], "pkgconfig", "zebprops.pc")) as f:
            pc = f.read()
        with open(os.path.join(prefix, d["libdir"], "cmake", "zebprops",
                               "zebprops-config-version.cmake")) as f:
            config_version = f.read()
        stated = {
            "zebprops --version": tool.stdout.strip().removeprefix("zebprops "),
            "zebprops.__version__": python.stdout.strip(),
            "zebprops(1) title": re.search(r'"zebprops ([^"]+)"', title).group(1),
            "zebprops.pc": re.search(r"^Version: (.*)$", pc, re.M).group(1),
            "zebprops-config-version.cmake":
                re.search(r'set\(PACKAGE_VERSION "([^"]+)"\)', config_version).group(1),
        }
        self.assertEqual(stated, dict.fromkeys(stated, VERSION))

    def test_debian_packages(self):
        debs = sorted(glob.glob(os.path.join(ENV["ZEBPROPS_DEBS"], "*.deb")))
        self.assertEqual(len(debs), 5, debs)
        for deb in debs:
            name = os.path.basename(deb)
            with self.subTest(deb=name):
                field = subprocess.run(["dpkg-deb", "-f", deb, "Version", "Package"],
                                       capture_output=True, text=True, check=True).stdout
                version = re.search(r"^Version: (.*)$", field, re.M).group(1)
                package = re.search(r"^Package: (.*)$", field, re.M).group(1)
                self.assertEqual(version, VERSION + "-1")
                self.assertIn(f"_{VERSION}-1_", name)
                changelog = subprocess.run(
                    ["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, check=True).stdout
                entry = f"./usr/share/doc/{package}/changelog.Debian.gz"

                with tarfile.open(fileobj=io.BytesIO(changelog)) as tar:
                    first = gzip.decompress(tar.extractfile(entry).read()).decode().splitlines()[0]
                self.assertIn(f"({VERSION}-1)", first)

    @unittest.skipUnless("wheel" in TARGETS, "this build has no wheel target")
    def test_wheel(self):
        wheel = built("wheel", "zebprops-*.whl")
        self.assertTrue(os.path.basename(wheel).startswith(f"zebprops-{VERSION}-"), wheel)
        with zipfile.ZipFile(wheel) as z:
            metadata = z.read(f"zebprops-{VERSION}.dist-info/METADATA").decode()
            module = z.read("zebprops/_version.py").decode()
        self.assertRegex(metadata, rf"(?m)^Version: {re.escape(VERSION)}$")
        self.assertRegex(module, rf"__version__ = [\"']{re.escape(VERSION)}[\"']")

    @unittest.skipUnless("octave_package" in TARGETS, "this build has no Octave package")
    def test_octave_package(self):
        tarball = built("octave_package", "zebprops-*.tar.gz")
        self.assertEqual(os.path.basename(tarball), f"zebprops-{VERSION}.tar.gz")
        with tarfile.open(tarball) as tar:
            description = next(tar.extractfile(m).read().decode() for m in tar.getmembers()
                               if m.name.endswith("/DESCRIPTION"))
        self.assertRegex(description, rf"(?m)^Version: {re.escape(VERSION)}$")

    @unittest.skipUnless("oxt" in TARGETS, "this build has no Calc extension")
    def test_calc_extension(self):
        oxt = built("oxt", "zebprops-*.oxt")
        self.assertEqual(os.path.basename(oxt), f"zebprops-{VERSION}.oxt")
        with zipfile.ZipFile(oxt) as z:
            description = z.read("description.xml").decode()
        self.assertRegex(description, rf'<version value="{re.escape(VERSION)}"/>')


if __name__ == "__main__":
    unittest.main()
