"""The Windows .zip that `cpack -G ZIP` makes from a Windows build: its name,
which says the DLL's bitness and, for 32-bit builds, its calling convention
(ZEBPROPS_CONVENTION: stdcall or cdecl; empty for 64-bit), what it holds,
and (where a Windows host runner such as wine is given) the tool run from
the unpacked zip with the DLL beside it."""

import os
import shlex
import shutil
import struct
import unittest
import zipfile

from install_support import run
from library_files import WINDOWS_LIBRARY, WINDOWS_LOOP

ENV = os.environ
LIBRARY, LOOP = "bin/" + WINDOWS_LIBRARY, "bin/" + WINDOWS_LOOP
VERSION = ENV["ZEBPROPS_VERSION"]
WORK = os.path.join(ENV["ZEBPROPS_INSTALL_WORK"], "zip")
CONVENTION = ENV.get("ZEBPROPS_CONVENTION", "")
# The C# binding's source and the Scilab functions ship with the
# development files of builds that build the bindings.
DOTNET_BINDING = {ENV["ZEBPROPS_INSTALL_DATADIR"] + "/zebprops/dotnet/Zebprops.cs",
                  ENV["ZEBPROPS_INSTALL_DATADIR"] + "/zebprops/scilab/zebprops.sci"} \
    if ENV.get("ZEBPROPS_DOTNET_BINDING") == "1" else set()
# The Excel add-in beside the DLL, in the builds that make one (x64 and
# 32-bit stdcall).
XLL = {"bin/" + ENV["ZEBPROPS_XLL_NAME"]} if ENV.get("ZEBPROPS_XLL_NAME") else set()


def pe_magic(path):
    """0x10b for a 32-bit image (PE32), 0x20b for a 64-bit one (PE32+)."""
    with open(path, "rb") as f:
        image = f.read(4096)
    header = struct.unpack_from("<I", image, 0x3c)[0]
    assert image[header:header + 4] == b"PE\0\0", path
    return struct.unpack_from("<H", image, header + 24)[0]


class WindowsZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        run(ENV["CPACK_COMMAND"], "-G", "ZIP", "--config", ENV["ZEBPROPS_CPACK_CONFIG"], "-B", WORK)
        zips = [name for name in os.listdir(WORK) if name.endswith(".zip")]
        assert len(zips) == 1, zips
        cls.zip = os.path.join(WORK, zips[0])
        cls.top = zips[0][:-len(".zip")]
        with zipfile.ZipFile(cls.zip) as archive:
            cls.names = {name[len(cls.top) + 1:] for name in archive.namelist()
                         if not name.endswith("/")}
            archive.extractall(os.path.join(WORK, "unpacked"))
        cls.unpacked = os.path.join(WORK, "unpacked", cls.top)

    def test_named_for_the_version_bitness_and_convention(self):
        # zebprops-VERSION-win64, zebprops-VERSION-win32-stdcall, -win32-cdecl.
        system = "win32-" + CONVENTION if CONVENTION else "win64"
        self.assertEqual(self.top, "zebprops-%s-%s" % (VERSION, system))

    def test_programs_are_of_the_bitness_the_name_says(self):
        for name in (LIBRARY, LOOP, "bin/zebprops.exe", *XLL):
            self.assertEqual(pe_magic(os.path.join(self.unpacked, name)),
                             0x10b if CONVENTION else 0x20b, name)

    def test_holds_the_dll_its_loop_import_library_def_header_tool_readme_and_cmake_package(self):
        # MinGW names the import library zebprops.dll.a; other toolchains differ.
        import_libraries = self.names & {"lib/zebprops.dll.a", "lib/libzebprops.dll.a",
                                         "lib/zebprops.lib"}
        self.assertEqual(len(import_libraries), 1, sorted(self.names))
        config = (ENV.get("ZEBPROPS_BUILD_TYPE") or "noconfig").lower()
        package = "lib/cmake/zebprops/"
        self.assertEqual(self.names, import_libraries | {
            LIBRARY, LOOP, "bin/zebprops.exe", "lib/zebprops.def", "include/zebprops.h",
            "README.md", package + "zebprops-config.cmake",
            package + "zebprops-config-version.cmake", package + "zebprops-targets.cmake",
            package + "zebprops-targets-" + config + ".cmake"} | DOTNET_BINDING | XLL)
        for name in (LIBRARY, LOOP, "bin/zebprops.exe"):
            with open(os.path.join(self.unpacked, name), "rb") as f:
                self.assertEqual(f.read(2), b"MZ", name)

    def test_unpacked_tool_loads_the_dll_beside_it(self):
        runner = shlex.split(ENV.get("ZEBPROPS_WINDOWS_RUNNER", ""))
        if not runner:
            self.skipTest("no Windows host runner given")
        out = run(*runner, os.path.join(self.unpacked, "bin/zebprops.exe"), "eval",
                  "--temperature", "300", "--composition", "0,1,0,0")
        self.assertRegex(out, r"(?m)^average_molecular_weight\s+120\.19499969482422\s")


if __name__ == "__main__":
    unittest.main()
