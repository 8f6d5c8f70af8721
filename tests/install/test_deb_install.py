"""The five .debs installed together into a throwaway root (never the host
system): the tool, the Python package, pkg-config and a CMake project used
there as a user would, then all five removed and purged, leaving nothing of
theirs.

What the host must keep is checked on what these packages could change, so
that another dpkg or apt-get running on the host meanwhile does not matter:
the host's dpkg database never comes to know them, no file of theirs
appears on the host, and no directory of theirs that the host lacked.
The database is read from its files, never through dpkg, so the host's
dpkg lock is neither taken nor waited for."""

import os
import re
import shlex
import unittest

import install_support
from install_support import PACKAGES, run
from test_deb_package import deb_file
from throwaway_root import ThrowawayRoot
from library_files import LINUX_LOOP

ENV = os.environ
VERSION = ENV["ZEBPROPS_VERSION"]
HERE = os.path.dirname(os.path.abspath(__file__))
STATE = os.path.join(ENV["ZEBPROPS_INSTALL_WORK"], "throwaway-root")
MULTIARCH = run("dpkg-architecture", "-qDEB_HOST_MULTIARCH").strip()
LIBRARY = "/usr/lib/%s/%s" % (MULTIARCH, install_support.soname())
EXPECTED_LINE = "average_molecular_weight 120.19499969482422\n"
HOST_DPKG = "/var/lib/dpkg"


def _stanzas(path):
    """The Package, Architecture and Status fields of each stanza of a dpkg
    database file.
    A journal entry that dpkg folds into status meanwhile is gone: nothing."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    stanzas = []
    for block in re.split(r"\n\s*\n", text):
        fields = dict(re.findall(r"(?m)^(Package|Architecture|Status):[ \t]*(.*?)[ \t]*$",
                                 block))
        if "Package" in fields:
            stanzas.append(fields)
    return stanzas


def host_registrations(package):
    """How the host's dpkg database knows package: its status for each
    architecture (from status, then the journal in updates/ that dpkg has
    not folded in yet) unless that is not-installed, and its files in info/.
    Empty when it does not know it."""
    status = {}
    journal = sorted(name for name in os.listdir(os.path.join(HOST_DPKG, "updates"))
                     if name.isdigit())
    for path in ["status"] + ["updates/" + name for name in journal]:
        for stanza in _stanzas(os.path.join(HOST_DPKG, path)):
            if stanza["Package"] == package:
                status[stanza.get("Architecture")] = stanza.get("Status", "")
    found = ["status: " + value for _, value in sorted(status.items(), key=str)
             if not value.endswith(" not-installed")]
    found += ["info/" + name for name in sorted(os.listdir(os.path.join(HOST_DPKG, "info")))
              if name.startswith((package + ".", package + ":"))]
    return found


def package_paths(package):
    """The absolute paths in a .deb: (files and links, directories)."""
    files, directories = set(), set()
    for line in run("dpkg-deb", "-c", deb_file(package)).splitlines():
        mode, _owner, _size, _date, _time, path = line.split()[:6]
        path = os.path.normpath("/" + path)
        (directories if mode.startswith("d") else files).add(path)
    return files, directories


class InstallUseAndPurge(unittest.TestCase):
    def setUp(self):
        self.files, directories = set(), set()
        for package in PACKAGES.values():
            files, dirs = package_paths(package)
            self.files |= files
            directories |= dirs
        self.assertIn(LIBRARY, self.files)
        # The reader does see what the host has installed, with or without
        # an architecture in the names of its files.
        for package in ("dpkg", "libc6"):
            self.assertIn("status: install ok installed", host_registrations(package), package)
            self.assertTrue([f for f in host_registrations(package) if f.endswith(".list")],
                            package)
        # What the host has of theirs already would hide what the root leaks.
        already = {p: host_registrations(p) for p in PACKAGES.values() if host_registrations(p)}
        already.update((path, "exists") for path in sorted(self.files)
                       if os.path.lexists(path))
        self.assertEqual(already, {}, "on this machine itself, so the test could not tell "
                                      "the throwaway root's packages from them")
        # The directories only these packages make: nothing may appear there
        # (the byte code that postinst compiles, say).
        self.new_directories = sorted(d for d in directories if not os.path.lexists(d))
        run("rm", "-rf", STATE)

    def tearDown(self):
        run("rm", "-rf", STATE)

    def test_install_all_five_use_them_and_purge(self):
        with ThrowawayRoot(STATE) as root:
            root.run("dpkg", "-i", *(deb_file(p) for p in PACKAGES.values()))
            owned = self.files_of_the_packages(root)
            with self.subTest("installed in the root, not on the host"):
                self.check_throwaway(root)
            with self.subTest("loader cache"):
                # /lib is /usr/lib's link on a merged-/usr system.
                self.assertRegex(self.cached_libraries(root),
                                 r"(?m)^libzebprops\.so\.1 \(.*\) => (/usr)?/lib/%s/%s$" % (
                                     re.escape(MULTIARCH), re.escape(install_support.soname())))
            with self.subTest("tool"):
                out = root.run("zebprops", "eval", "--temperature", "300",
                               "--composition", "0,1,0,0").stdout
                self.assertRegex(out, r"(?m)^average_molecular_weight\s+120\.19499969482422\s")
            with self.subTest("manual page"):
                self.assertEqual(root.run("man", "-w", "zebprops").stdout,
                                 "/usr/share/man/man1/zebprops.1.gz\n")
            with self.subTest("python"):
                self.check_python(root)
            with self.subTest("pkg-config"):
                self.check_pkg_config(root)
            with self.subTest("cmake"):
                self.check_cmake(root)

            # Removing already takes every file (the packages have no
            # configuration files); purging then forgets the packages.
            root.run("dpkg", "--remove", *PACKAGES.values())
            with self.subTest("removed"):
                self.check_nothing_left(root, owned)
            root.run("dpkg", "--purge", *PACKAGES.values())
            with self.subTest("purged"):
                for package in PACKAGES.values():
                    result = root.run("dpkg-query", "-W", "-f", "${Status}", package,
                                      check=False)
                    self.assertNotEqual(result.returncode, 0, package + ": " + result.stdout)
                self.check_nothing_left(root, owned)
        self.check_host_untouched()
        self.assertEqual(os.listdir(STATE), [], "the throwaway root wrote to the host's disk")

    def check_host_untouched(self):
        """Nothing of the five packages on the host: in its dpkg database,
        among its files, or in the directories only they would make."""
        self.assertEqual({p: host_registrations(p) for p in PACKAGES.values()
                          if host_registrations(p)}, {}, "in the host's dpkg database")
        self.assertEqual([path for path in sorted(self.files) if os.path.lexists(path)], [],
                         "their files on the host")
        self.assertEqual([path for path in self.new_directories if os.path.lexists(path)], [],
                         "their directories on the host")

    def cached_libraries(self, root):
        """The loader cache's lines for the zebprops libraries."""
        lines = root.run("ldconfig", "-p").stdout.splitlines()
        return "\n".join(line.strip() for line in lines if "libzebprops" in line)

    def files_of_the_packages(self, root):
        """Every path dpkg lists for the five packages that the host lacks."""
        owned = set()
        for package in PACKAGES.values():
            status = root.run("dpkg-query", "-W", "-f", "${Status}", package).stdout
            self.assertEqual(status, "install ok installed", package)
            owned.update(path for path in root.run("dpkg", "-L", package).stdout.splitlines()
                         if path.startswith("/") and not os.path.lexists(path))
        self.assertIn(LIBRARY, owned)
        return owned

    def check_throwaway(self, root):
        root.run("test", "-f", LIBRARY)
        self.check_host_untouched()

    def check_python(self, root):
        script = ("import zebprops\n"
                  "lib = zebprops.load()\n"
                  "print(lib.path)\n"
                  "print(repr(lib.average_molecular_weight([0, 1, 0, 0])))\n"
                  "print(lib._loop.path)\n"
                  "x = [0, 1, 0, 0]\n"
                  "print(lib.viscosity([250.0, 300.0], x) == [lib.viscosity(250.0, x),\n"
                  "                                           lib.viscosity(300.0, x)])\n")
        loop = os.path.join(os.path.dirname(LIBRARY), LINUX_LOOP)
        self.assertEqual(root.run("python3", "-c", script).stdout,
                         "%s\n120.19499969482422\n%s\nTrue\n" % (LIBRARY, loop))
        # postinst byte-compiled the modules (and prerm must remove them).
        self.assertTrue(root.run("sh", "-c",
                                 "ls /usr/lib/python3/dist-packages/zebprops/__pycache__"
                                 "/__init__.*.pyc").stdout)

    def check_pkg_config(self, root):
        self.assertEqual(root.run("pkg-config", "--modversion", "zebprops").stdout.strip(),
                         VERSION)
        flags = shlex.split(root.run("pkg-config", "--cflags", "--libs", "zebprops").stdout)
        self.assertEqual(flags, ["-lzebprops"])  # the rest are the compiler's own paths
        program = "/tmp/pkg_config_consumer"
        root.run(ENV["CC"], os.path.join(HERE, "consumer/pkg_config_consumer.c"), *flags,
                 "-o", program)
        # Found in the system's multiarch directory: no run path, no variable.
        self.assertEqual(root.run(program).stdout, EXPECTED_LINE)

    def check_cmake(self, root):
        build = "/tmp/find_package_consumer"
        root.run(ENV["CMAKE_COMMAND"], "-S", os.path.join(HERE, "consumer"), "-B", build,
                 "-G", ENV["CMAKE_GENERATOR"], "-DCMAKE_BUILD_TYPE=Release",
                 "-DCMAKE_CXX_COMPILER=" + ENV["CXX"],
                 "-DZEBPROPS_EXPECTED_VERSION=" + VERSION)
        cache = root.run("cat", build + "/CMakeCache.txt").stdout
        self.assertIn("zebprops_DIR:PATH=/usr/lib/%s/cmake/zebprops\n" % MULTIARCH, cache)
        root.run(ENV["CMAKE_COMMAND"], "--build", build)
        self.assertEqual(root.run(build + "/consumer").stdout, EXPECTED_LINE)

    def check_nothing_left(self, root, owned):
        for package in PACKAGES.values():
            result = root.run("dpkg-query", "-W", "-f", "${Status}", package, check=False)
            self.assertNotEqual(result.stdout, "install ok installed", package)
        left = [path for path in sorted(owned)
                if root.run("test", "-e", path, "-o", "-L", path, check=False).returncode == 0]
        self.assertEqual(left, [])
        # Nothing at all under /usr: no byte code, no stray file of any kind.
        self.assertEqual(root.written_files("/usr"), [])
        self.assertEqual(self.cached_libraries(root), "")
        result = root.run("python3", "-c", "import zebprops", check=False)
        self.assertIn("ModuleNotFoundError: No module named 'zebprops'", result.stderr)
        self.assertNotEqual(root.run("man", "-w", "zebprops", check=False).returncode, 0)


if __name__ == "__main__":
    unittest.main()
