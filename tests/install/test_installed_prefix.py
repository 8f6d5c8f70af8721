"""A prefix filled by `cmake --install`, used the way a user would: its
layout, the tool run from it, consumer projects built against it with
find_package and with pkg-config, and its header under strict compilers.
The install itself is the install_prefix fixture."""

import filecmp
import os
import re
import shlex
import shutil
import subprocess
import sys
import unittest

import install_support
from install_support import run
from library_files import LINUX_LOOP

ENV = os.environ
PREFIX = ENV["ZEBPROPS_PREFIX"]
SOURCE = ENV["ZEBPROPS_SOURCE_DIR"]
VERSION = ENV["ZEBPROPS_VERSION"]
HERE = os.path.dirname(os.path.abspath(__file__))
DIRS = install_support.directories()
LIBDIR = os.path.join(PREFIX, DIRS["libdir"])
EXPECTED_LINE = "average_molecular_weight 120.19499969482422\n"


def scratch(name):
    """An empty folder of this test's own, so tests may run in parallel."""
    path = os.path.join(ENV["ZEBPROPS_INSTALL_WORK"], name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


class InstalledLayout(unittest.TestCase):
    def test_holds_exactly_the_expected_files(self):
        self.assertEqual(install_support.files_under(PREFIX), install_support.expected_files())

    def test_library_soname_and_link(self):
        library = os.path.join(LIBDIR, install_support.soname())
        self.assertFalse(os.path.islink(library))
        self.assertIn("Library soname: [%s]" % install_support.soname(),
                      run("readelf", "-d", library))
        self.assertEqual(os.readlink(os.path.join(LIBDIR, "libzebprops.so")),
                         install_support.soname())

    def test_header_and_readme_are_the_sources(self):
        self.assertTrue(filecmp.cmp(os.path.join(PREFIX, DIRS["includedir"], "zebprops.h"),
                                    os.path.join(SOURCE, "include/zebprops.h"), shallow=False))
        self.assertTrue(filecmp.cmp(os.path.join(PREFIX, DIRS["docdir"], "README.md"),
                                    os.path.join(SOURCE, "README.md"), shallow=False))

    def test_package_version_is_the_project_version(self):
        text = install_support.read(
            os.path.join(LIBDIR, "cmake/zebprops/zebprops-config-version.cmake"))
        self.assertIn('set(PACKAGE_VERSION "%s")' % VERSION, text)

    def test_pkg_config_file_names_the_install_prefix(self):
        text = install_support.read(os.path.join(LIBDIR, "pkgconfig/zebprops.pc"))
        self.assertIn("prefix=%s\n" % PREFIX, text)
        self.assertIn("Version: %s\n" % VERSION, text)

    def test_python_package_finds_the_library_of_its_prefix(self):
        env = {k: v for k, v in ENV.items() if k not in ("LD_LIBRARY_PATH", "ZEBPROPS_LIBRARY")}
        env["PYTHONPATH"] = os.path.join(PREFIX, "lib/python3/dist-packages")
        out = run(sys.executable, "-c",
                  "import zebprops; lib = zebprops.load(); print(lib.path); print(lib._loop.path)",
                  env=env)
        self.assertEqual(out, os.path.join(LIBDIR, install_support.soname()) + "\n" +
                         os.path.join(LIBDIR, LINUX_LOOP) + "\n")

    def test_manual_page_renders_without_warnings(self):
        page = os.path.join(PREFIX, DIRS["mandir"], "man1/zebprops.1.gz")
        result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page],
                                capture_output=True, text=True, env=dict(ENV, MANWIDTH="80"))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertIn("zebprops --version", result.stdout)

    def test_tool_finds_the_library_of_its_own_prefix(self):
        env = {k: v for k, v in ENV.items() if k not in ("LD_LIBRARY_PATH", "ZEBPROPS_LIBRARY")}
        out = run(os.path.join(PREFIX, DIRS["bindir"], "zebprops"), "eval",
                  "--temperature", "300", "--composition", "0,1,0,0", env=env)
        self.assertRegex(out, r"(?m)^average_molecular_weight\s+120\.19499969482422\s")


class FindPackageConsumer(unittest.TestCase):
    def test_cmake_project_builds_links_and_runs(self):
        build = scratch("find_package")
        run(ENV["CMAKE_COMMAND"], "-S", os.path.join(HERE, "consumer"), "-B", build,
            "-G", ENV["CMAKE_GENERATOR"],
            "-DCMAKE_BUILD_TYPE=Release",
            "-DCMAKE_CXX_COMPILER=" + ENV["CXX"],
            "-DCMAKE_PREFIX_PATH=" + PREFIX,
            "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF",
            "-DZEBPROPS_EXPECTED_VERSION=" + VERSION)
        cache = install_support.read(os.path.join(build, "CMakeCache.txt"))
        self.assertIn("zebprops_DIR:PATH=%s/cmake/zebprops\n" % LIBDIR, cache)
        run(ENV["CMAKE_COMMAND"], "--build", build)
        # The consumer finds the library through the run path CMake gave it.
        env = {k: v for k, v in ENV.items() if k != "LD_LIBRARY_PATH"}
        self.assertEqual(run(os.path.join(build, "consumer"), env=env), EXPECTED_LINE)


class PkgConfigConsumer(unittest.TestCase):
    def test_c_program_builds_links_and_runs(self):
        build = scratch("pkg_config")
        pkg_config = ENV.get("ZEBPROPS_PKG_CONFIG") or self.fail("pkg-config is not installed")
        env = dict(ENV, PKG_CONFIG_PATH=os.path.join(LIBDIR, "pkgconfig"))
        self.assertEqual(run(pkg_config, "--modversion", "zebprops", env=env).strip(), VERSION)
        flags = shlex.split(run(pkg_config, "--cflags", "--libs", "zebprops", env=env))
        program = os.path.join(build, "consumer")
        run(ENV["CC"], os.path.join(HERE, "consumer/pkg_config_consumer.c"), *flags,
            "-o", program)
        env = dict(ENV, LD_LIBRARY_PATH=LIBDIR)
        self.assertEqual(run(program, env=env), EXPECTED_LINE)


class InstalledHeader(unittest.TestCase):
    """The header as installed, alone on the include path."""

    GCC_C = ["-std=c99", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "-Wstrict-prototypes",
             "-Wmissing-prototypes", "-Wshadow", "-Wconversion", "-Wcast-qual",
             "-Wredundant-decls"]
    GCC_CXX = ["-std=c++20", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "-Wshadow",
               "-Wconversion", "-Wold-style-cast", "-Wcast-qual", "-Wredundant-decls",
               "-Wzero-as-null-pointer-constant"]
    CLANG = ["-Weverything", "-Werror", "-Wno-c++98-compat", "-Wno-c++98-compat-pedantic"]

    def compilers(self):
        yield "C", ENV["CC"], ["-x", "c"] + self.GCC_C
        yield "C++", ENV["CXX"], ["-x", "c++"] + self.GCC_CXX
        # Clang, where present, with literally every warning.
        if shutil.which("clang"):
            yield "clang C", "clang", ["-x", "c", "-std=c99"] + self.CLANG
        if shutil.which("clang++"):
            yield "clang C++", "clang++", ["-x", "c++", "-std=c++20"] + self.CLANG

    def test_compiles_cleanly_as_c99_and_cxx20(self):
        work = scratch("header")
        include = os.path.join(PREFIX, DIRS["includedir"])
        for name, compiler, flags in self.compilers():
            with self.subTest(name):
                run(compiler, *flags, "-I" + include, "-c", os.path.join(HERE, "header_use.c"),
                    "-o", os.path.join(work, re.sub(r"\W", "_", name) + ".o"))


if __name__ == "__main__":
    unittest.main()
