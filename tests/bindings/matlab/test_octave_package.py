"""The Octave package as users get it: the tarball's layout and its
reproducibility, then `pkg install` into a throwaway package prefix against
the library installed in a throwaway prefix (found by pkg-config, and
without pkg-config by the compiler's and loader's search paths), and the
installed functions giving the host tool's bits."""

import gzip
import io
import os
import subprocess
import sys
import tarfile
import time
import unittest

from octave_session import OctaveSession, bits, octave_doubles, shown
from tool_reference import tool_values
from library_files import LINUX_LIBRARY

SOURCE = os.environ["ZEBPROPS_SOURCE_DIR"]
VERSION = os.environ["ZEBPROPS_VERSION"]
# The installed prefix, for the install tests only.
PREFIX = os.environ.get("ZEBPROPS_PREFIX", "")
LIBDIR = os.path.join(PREFIX, os.environ.get("ZEBPROPS_INSTALL_LIBDIR", "lib"))
WORK = os.environ["ZEBPROPS_OCTAVE_WORK"]
BUILDER = os.path.join(SOURCE, "bindings", "matlab", "build_octave_package.py")
FUNCTIONS = os.path.join(SOURCE, "bindings", "matlab", "+zebprops")
NAMES = sorted(name[:-2] for name in os.listdir(FUNCTIONS) if name.endswith(".m"))
TOP = f"zebprops-{VERSION}"
EPOCH = 1700000000  # 2023-11-14


def build_tarball(out, epoch=EPOCH):
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch))
    done = subprocess.run([sys.executable, BUILDER, "--version", VERSION, "--out", out],
                          env=env, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"{BUILDER} failed:\n{done.stdout}{done.stderr}")
    with open(out, "rb") as f:
        return f.read()


def members_of(data):
    with tarfile.open(fileobj=io.BytesIO(data), mode="r:gz") as archive:
        return {m.name: (m, archive.extractfile(m).read() if m.isfile() else None)
                for m in archive.getmembers()}


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Tarball(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folder = os.path.join(WORK, "tarball")
        os.makedirs(folder, exist_ok=True)
        cls.data = build_tarball(os.path.join(folder, f"{TOP}.tar.gz"))
        cls.again = build_tarball(os.path.join(folder, "again.tar.gz"))
        cls.later = build_tarball(os.path.join(folder, "later.tar.gz"), EPOCH + 86400)
        cls.members = members_of(cls.data)

    def test_the_same_sources_give_the_same_bytes(self):
        self.assertEqual(self.data, self.again)
        self.assertNotEqual(self.data, self.later)

    def test_layout_is_what_pkg_install_expects(self):
        files = {f"{TOP}/DESCRIPTION", f"{TOP}/INDEX", f"{TOP}/COPYING", f"{TOP}/src/Makefile",
                 f"{TOP}/src/zebprops_mex.c"}
        files |= {f"{TOP}/inst/+zebprops/{name}.m" for name in NAMES}
        folders = {TOP, f"{TOP}/inst", f"{TOP}/inst/+zebprops", f"{TOP}/src"}
        self.assertEqual(set(self.members), files | folders)
        for name, (info, _) in self.members.items():
            with self.subTest(name=name):
                self.assertEqual((info.mtime, info.uid, info.gid, info.uname, info.gname),
                                 (EPOCH, 0, 0, "", ""))
                self.assertEqual(info.isdir(), name in folders)
                self.assertEqual(info.mode, 0o755 if name in folders else 0o644)
        # No time stamp or file name in the gzip header either.
        self.assertEqual(self.data[4:8], EPOCH.to_bytes(4, "little"))
        self.assertEqual(self.data[3] & 0x08, 0)

    def test_sources_go_in_as_they_are(self):
        pairs = [("src/zebprops_mex.c", "bindings/matlab/zebprops_mex.c"),
                 ("src/Makefile", "bindings/matlab/octave/src/Makefile"),
                 ("COPYING", "LICENSE")]
        pairs += [(f"inst/+zebprops/{name}.m", f"bindings/matlab/+zebprops/{name}.m")
                  for name in NAMES]
        for inside, source in pairs:
            with self.subTest(member=inside):
                self.assertEqual(self.members[f"{TOP}/{inside}"][1],
                                 read(os.path.join(SOURCE, source)))

    def test_description_and_index_carry_the_build_version_and_every_function(self):
        description = self.members[f"{TOP}/DESCRIPTION"][1].decode()
        fields = dict(line.split(": ", 1) for line in description.splitlines()
                      if line and not line[0].isspace())
        self.assertEqual(fields["Name"], "zebprops")
        self.assertEqual(fields["Version"], VERSION)
        self.assertEqual(fields["Date"], time.strftime("%Y-%m-%d", time.gmtime(EPOCH)))
        self.assertNotIn("@", description)
        index = self.members[f"{TOP}/INDEX"][1].decode().splitlines()
        self.assertEqual(index[0], "zebprops >> Mixture properties")
        self.assertEqual([line.strip() for line in index if line.startswith(" ")],
                         [f"zebprops.{name}" for name in NAMES])
        later = members_of(self.later)[f"{TOP}/DESCRIPTION"][1].decode()
        self.assertIn("Date: " + time.strftime("%Y-%m-%d", time.gmtime(EPOCH + 86400)), later)

    def test_a_version_pkg_cannot_read_is_refused(self):
        done = subprocess.run([sys.executable, BUILDER, "--version", f"{VERSION}-rc1", "--out",
                               os.path.join(WORK, "tarball", "bad.tar.gz")],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertIn("is not a version Octave's pkg accepts", done.stderr)
        self.assertFalse(os.path.exists(os.path.join(WORK, "tarball", "bad.tar.gz")))


STATES = [
    ([298.15], (1, 1), [0.1, 0.2, 0.3, 0.4]),
    ([264.2200012207031, 350.5, 273.1499938964844, 1999.9], (2, 2), [3.0, 1.0]),
]


class Installed(unittest.TestCase):
    """pkg install, pkg load and the functions, with the package list and
    prefix under the work folder."""

    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(os.path.join(LIBDIR, LINUX_LIBRARY)):
            raise AssertionError(f"no library installed in {LIBDIR!r}: set ZEBPROPS_PREFIX and "
                                 "ZEBPROPS_INSTALL_LIBDIR (CTest's zebprops_installed fixture "
                                 "fills the prefix)")

    def install_and_use(self, name, build_env, run_env):
        session = OctaveSession(os.path.join(WORK, name))
        tarball = os.path.join(session.work, f"{TOP}.tar.gz")
        build_tarball(tarball)
        packages = os.path.join(session.work, "packages")
        os.makedirs(packages)
        setup = (f"pkg('prefix', '{packages}/share', '{packages}/arch');\n"
                 f"pkg('local_list', '{packages}/octave_packages');\n"
                 f"pkg('global_list', '{packages}/global_packages');\n")
        session.run("install", setup + f"pkg('install', '{tarball}');\n", env=build_env)

        body = [setup, "pkg('load', 'zebprops');\n",
                "printf('gateway %s\\n', which('zebprops_mex'));\n",
                "pkg('describe', '-verbose', 'zebprops');\n"]
        for s, (temperatures, shape, x) in enumerate(STATES):
            dims = ", ".join(str(n) for n in shape)
            body.append(f"T = reshape({octave_doubles(temperatures)}, [{dims}]);\n"
                        f"x = {octave_doubles(x)}.';\n"
                        f"show('enthalpy{s}', zebprops.enthalpy(T, x));\n"
                        f"show('viscosity{s}', zebprops.viscosity(T, x));\n"
                        f"show('average_molecular_weight{s}', zebprops.average_molecular_weight(x));\n"
                        f"show('density{s}', zebprops.density(x));\n")
        body.append("show('molecular_weights', zebprops.molecular_weights(int64(4)));\n"
                    "try\n  zebprops.molecular_weights(5);\ncatch err\n"
                    "  printf('refused %s\\n', err.identifier);\nend\n"
                    "loaded_libraries();\n")
        done = session.run("use", "".join(body), env=run_env)
        values, loaded = shown(done.stdout)
        print(f"the installed package loaded {loaded}")

        self.assertEqual([os.path.realpath(p) for p in loaded],
                         [os.path.realpath(os.path.join(LIBDIR, LINUX_LIBRARY))])
        gateway = [line.split(" ", 1)[1] for line in done.stdout.splitlines()
                   if line.startswith("gateway ")]
        self.assertEqual(len(gateway), 1)
        self.assertTrue(gateway[0].startswith(os.path.join(packages, "arch", TOP) + os.sep),
                        gateway[0])
        self.assertIn(f"Version:\n\t{VERSION}\n", done.stdout)
        for function in NAMES:
            self.assertIn(f"\tzebprops.{function}\n", done.stdout)
        self.assertIn("refused zebprops:count\n", done.stdout)

        for s, (temperatures, shape, x) in enumerate(STATES):
            want = [tool_values(t, x) for t in temperatures]
            for name in ("enthalpy", "viscosity"):
                with self.subTest(name=name, T=temperatures, x=x):
                    self.assertEqual(values[f"{name}{s}"],
                                     (shape, [bits(w[name]) for w in want]))
            for name in ("average_molecular_weight", "density"):
                with self.subTest(name=name, x=x):
                    self.assertEqual(values[f"{name}{s}"], ((1, 1), [bits(want[0][name])]))
        weights = tool_values(300.0, [0.25] * 4)
        self.assertEqual(values["molecular_weights"],
                         ((1, 4), [bits(weights[f"molecular_weight_{k}"]) for k in range(1, 5)]))

    def test_pkg_install_builds_against_the_prefix_that_pkg_config_names(self):
        self.install_and_use("with_pkg_config",
                             {"PKG_CONFIG_PATH": os.path.join(LIBDIR, "pkgconfig")}, {})

    def test_without_pkg_config_the_compiler_and_loader_paths_serve(self):
        self.install_and_use("without_pkg_config",
                             {"PKG_CONFIG": "false",
                              "CPATH": os.path.join(PREFIX, "include"),
                              "LIBRARY_PATH": LIBDIR},
                             {"LD_LIBRARY_PATH": LIBDIR})


if __name__ == "__main__":
    unittest.main()
