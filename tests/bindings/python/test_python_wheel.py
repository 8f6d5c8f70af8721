"""The binary wheel of the Python package, built from this build tree the
way the `wheel` preset builds it: its name, tag and metadata, a RECORD whose
hashes match every file, the library inside it, and (for a Linux wheel) an
offline install into a fresh venv whose load() finds the bundled library
with no variable set."""

import base64
import csv
import functools
import hashlib
import io
import os
import shutil
import subprocess
import sys
import unittest
import zipfile

from direct_calls import DirectCalls

ENV = os.environ
from library_under_test import LIBRARY
PLATFORM = ENV["ZEBPROPS_WHEEL_PLATFORM"]
VERSION = ENV["ZEBPROPS_VERSION"]
WORK = ENV["ZEBPROPS_WHEEL_WORK"]
SOURCE = os.environ["ZEBPROPS_SOURCE_DIR"]
PACKAGE = os.path.join(SOURCE, "bindings", "python", "zebprops")
# The file names the build gives the library and the loop on its platform.
BUNDLED = ENV["ZEBPROPS_LIBRARY_FILE"]
LOOP = ENV["ZEBPROPS_LOOP_FILE"]
LOOP_BUILT = ENV["ZEBPROPS_ARRAYS_LIBRARY"]
DIST_INFO = f"zebprops-{VERSION}.dist-info/"


@functools.lru_cache(maxsize=None)
def build_wheel():
    shutil.rmtree(WORK, ignore_errors=True)
    done = subprocess.run(
        [sys.executable, os.path.join(SOURCE, "bindings", "python", "build_wheel.py"),
         "--library", LIBRARY, "--loop", LOOP_BUILT, "--version-module",
         ENV["ZEBPROPS_VERSION_MODULE"], "--platform", PLATFORM, "--version", VERSION,
         "--work", os.path.join(WORK, "build"), "--out", os.path.join(WORK, "dist")],
        capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise AssertionError(f"build_wheel.py failed:\n{done.stdout}{done.stderr}")
    return done.stdout.strip()


def record_hash(data):
    digest = hashlib.sha256(data).digest()
    return "sha256=" + base64.urlsafe_b64encode(digest).rstrip(b"=").decode()


class Wheel(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wheel = build_wheel()
        with zipfile.ZipFile(cls.wheel) as archive:
            cls.files = {name: archive.read(name) for name in archive.namelist()}

    def text(self, name):
        return self.files[DIST_INFO + name].decode("utf-8")

    def headers(self, name):
        """The 'Key: value' lines of a dist-info file, blank line ending them."""
        fields = {}
        for line in self.text(name).split("\n\n", 1)[0].splitlines():
            key, _, value = line.partition(": ")
            fields.setdefault(key, []).append(value)
        return fields

    def test_file_name_is_name_version_and_tag(self):
        self.assertEqual(os.path.basename(self.wheel),
                         f"zebprops-{VERSION}-py3-none-{PLATFORM}.whl")

    def test_metadata_names_the_package_and_version(self):
        metadata = self.headers("METADATA")
        self.assertEqual(metadata["Name"], ["zebprops"])
        self.assertEqual(metadata["Version"], [VERSION])

    def test_wheel_file_gives_the_platform_tag(self):
        wheel = self.headers("WHEEL")
        self.assertEqual(wheel["Wheel-Version"], ["1.0"])
        self.assertEqual(wheel["Tag"], [f"py3-none-{PLATFORM}"])
        # The library is loaded by ctypes, not imported: purelib is right.
        self.assertEqual(wheel["Root-Is-Purelib"], ["true"])

    def test_record_lists_every_file_with_its_hash_and_size(self):
        rows = list(csv.reader(io.StringIO(self.text("RECORD"))))
        listed = {path: (digest, size) for path, digest, size in rows}
        self.assertEqual(len(listed), len(rows), "a file listed twice")
        self.assertEqual(set(listed), set(self.files))
        self.assertEqual(listed[DIST_INFO + "RECORD"], ("", ""))
        for path, data in self.files.items():
            if path != DIST_INFO + "RECORD":
                with self.subTest(path=path):
                    self.assertEqual(listed[path], (record_hash(data), str(len(data))))

    def test_holds_the_package_and_this_build_s_library(self):
        sources = sorted(name for name in os.listdir(PACKAGE) if name.endswith(".py"))
        self.assertEqual(sorted(path for path in self.files if not path.startswith(DIST_INFO)),
                         sorted(["zebprops/" + name for name in sources] +
                                ["zebprops/" + BUNDLED, "zebprops/" + LOOP,
                                 "zebprops/_version.py"]))
        with open(ENV["ZEBPROPS_VERSION_MODULE"], "rb") as f:
            self.assertEqual(self.files["zebprops/_version.py"], f.read())
        for name in sources:
            with open(os.path.join(PACKAGE, name), "rb") as f:
                self.assertEqual(self.files["zebprops/" + name], f.read(), name)
        with open(LIBRARY, "rb") as f:
            self.assertEqual(self.files["zebprops/" + BUNDLED], f.read())
        with open(LOOP_BUILT, "rb") as f:
            self.assertEqual(self.files["zebprops/" + LOOP], f.read())
        magic = b"MZ" if BUNDLED.endswith(".dll") else b"\x7fELF"
        self.assertTrue(self.files["zebprops/" + BUNDLED].startswith(magic))


STATES = [(298.15, [0.25, 0.25, 0.25, 0.25]), (350.5, [0.1, 0.2, 0.3, 0.4]),
          (264.2200012207031, [1.0]), (1999.9, [1e-300, 2.5, 7.0])]


class InstalledInAFreshVenv(unittest.TestCase):
    """pip install --no-index into a venv made for the test, then the
    package used from a neutral folder with no variable pointing anywhere.
    For the wheels of the platform the tests run on."""

    @classmethod
    def setUpClass(cls):
        wheel = build_wheel()
        venv = os.path.join(WORK, "venv")
        shutil.rmtree(venv, ignore_errors=True)
        subprocess.run([sys.executable, "-m", "venv", venv], check=True, timeout=300)
        cls.python = os.path.join(venv, "bin", "python")
        done = subprocess.run([cls.python, "-m", "pip", "install", "--no-index",
                               "--disable-pip-version-check", "--quiet", wheel],
                              capture_output=True, text=True, timeout=300)
        assert done.returncode == 0, done.stdout + done.stderr
        cls.site = subprocess.run(
            [cls.python, "-c", "import sysconfig; print(sysconfig.get_paths()['purelib'])"],
            capture_output=True, text=True, check=True).stdout.strip()

    def run_in_venv(self, script):
        env = {k: v for k, v in ENV.items()
               if k not in ("ZEBPROPS_LIBRARY", "PYTHONPATH", "LD_LIBRARY_PATH")}
        neutral = os.path.join(WORK, "neutral")
        os.makedirs(neutral, exist_ok=True)
        done = subprocess.run([self.python, "-c", script], capture_output=True, text=True,
                              env=env, cwd=neutral, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.splitlines()

    def test_load_finds_the_bundled_library(self):
        lines = self.run_in_venv("import zebprops\n"
                                 "print(zebprops.__file__)\n"
                                 "print(zebprops.load().path)\n")
        self.assertEqual(lines, [os.path.join(self.site, "zebprops", "__init__.py"),
                                 os.path.join(self.site, "zebprops", BUNDLED)])

    def test_values_are_the_bits_of_direct_calls(self):
        script = ("import zebprops\nlib = zebprops.load()\n"
                  f"for t, x in {STATES!r}:\n"
                  "    print(*(v.hex() for v in [lib.average_molecular_weight(x),\n"
                  "          lib.density(x), lib.enthalpy(t, x), lib.viscosity(t, x)]\n"
                  "          + lib.molecular_weights(len(x))))\n")
        direct = DirectCalls(LIBRARY)
        want = [" ".join(v.hex() for v in [
            direct.average_molecular_weight(x), direct.density(x), direct.enthalpy(t, x),
            direct.viscosity(t, x)] + direct.molecular_weights(len(x))) for t, x in STATES]
        self.assertEqual(self.run_in_venv(script), want)

    def test_arrays_go_through_the_bundled_loop(self):
        # The venv has no numpy: a list of temperatures goes to the loop
        # all the same.
        temperatures = [t for t, _ in STATES]
        script = ("import zebprops\nlib = zebprops.load()\nprint(lib._loop.path)\n"
                  f"print(*(v.hex() for v in lib.viscosity({temperatures!r}, [1.0, 2.0])))\n")
        direct = DirectCalls(LIBRARY)
        self.assertEqual(self.run_in_venv(script), [
            os.path.join(self.site, "zebprops", LOOP),
            " ".join(direct.viscosity(t, [1.0, 2.0]).hex() for t in temperatures)])


if __name__ == "__main__":
    unittest.main()
