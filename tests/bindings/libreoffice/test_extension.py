"""The .oxt itself, without an office: what it holds (the Python add-in,
its private copy of the Python package from bindings/python, this build's
library, the native add-in where the build made one, the interface
compiled by unoidl-write, Function Wizard entries generated from the one
table of help texts), the manifest that hands each platform one of the
add-ins, that it is the same bytes on every build, and that it takes each
platform's library only where it is."""

import os
import re
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET
import zipfile

from extension_build import (LIBRARY, NATIVE, PLATFORM, ROUTE, SOURCE, TYPES, UNOIDL_WRITE,
                             VERSION, WORK, build_oxt)

EXTENSION_SOURCE = os.path.join(SOURCE, "bindings", "libreoffice")
PACKAGE = os.path.join(SOURCE, "bindings", "python", "zebprops")
sys.path.insert(0, EXTENSION_SOURCE)
import cell_functions  # noqa: E402
import platforms  # noqa: E402
from library_files import WINDOWS_LIBRARY  # noqa: E402

OOR = "{http://openoffice.org/2001/registry}"
MANIFEST = "{http://openoffice.org/2001/manifest}"
NATIVE_MEMBERS = [f"native/{PLATFORM}/{os.path.basename(NATIVE)}",
                  "native/zebprops_calc.components"] if ROUTE == "native" else []
LIBRARY_MEMBER = platforms.LIBRARIES[next(where for where in platforms.LIBRARIES
                                          if platforms.folder_of(where) == PLATFORM)] + \
    "/" + os.path.basename(LIBRARY)


def members(path):
    with zipfile.ZipFile(path) as oxt:
        return {info.filename: (info, oxt.read(info)) for info in oxt.infolist()}


class Contents(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.built = build_oxt(os.path.join(WORK, "contents"))
        cls.files = {name: data for name, (_, data) in members(cls.built.oxt).items()}

    def test_its_name_carries_the_version(self):
        self.assertEqual(os.path.basename(self.built.oxt), f"zebprops-{VERSION}.oxt")

    def test_it_holds_the_add_in_the_package_and_this_builds_library(self):
        package = sorted(f"python/_zebprops_calc/{name}" for name in os.listdir(PACKAGE)
                         if name.endswith(".py"))
        self.assertEqual(sorted(self.files), sorted([
            "CalcAddIns.xcu", "LICENSE", "META-INF/manifest.xml", "description.xml",
            "description/description-en.txt", LIBRARY_MEMBER, "python/platforms.py",
            "python/cell_arguments.py",
            "python/zebprops_calc.py", "types/zebprops.rdb",
            "python/_zebprops_calc/_version.py", *package, *NATIVE_MEMBERS]))
        with open(LIBRARY, "rb") as f:
            self.assertEqual(self.files[LIBRARY_MEMBER], f.read())
        print(f"packed {LIBRARY} as {LIBRARY_MEMBER}", file=sys.stderr)

    def test_the_package_is_bindings_python_under_a_private_name(self):
        for name in os.listdir(PACKAGE):
            if name.endswith(".py"):
                with open(os.path.join(PACKAGE, name), "rb") as f:
                    self.assertEqual(self.files[f"python/_zebprops_calc/{name}"], f.read(), name)
        with open(os.environ["ZEBPROPS_VERSION_MODULE"], "rb") as f:
            self.assertEqual(self.files["python/_zebprops_calc/_version.py"], f.read())

    def test_the_description_gives_the_version(self):
        root = ET.fromstring(self.files["description.xml"])
        ns = "{http://openoffice.org/extensions/description/2006}"
        self.assertEqual(root.find(f"{ns}version").get("value"), VERSION)
        self.assertEqual(root.find(f"{ns}identifier").get("value"), "org.zebprops.calc")

    def test_the_manifest_gives_each_platform_one_add_in(self):
        root = ET.fromstring(self.files["META-INF/manifest.xml"])
        entries = {entry.get(f"{MANIFEST}full-path"): entry.get(f"{MANIFEST}media-type")
                   for entry in root.iter(f"{MANIFEST}file-entry")}
        python = "application/vnd.sun.star.uno-component;type=Python"
        want = {"types/zebprops.rdb": "application/vnd.sun.star.uno-typelibrary;type=RDB",
                "python/zebprops_calc.py": python,
                "CalcAddIns.xcu": "application/vnd.sun.star.configuration-data"}
        if ROUTE == "native":
            # LibreOffice's names of the platforms ($_OS_$_ARCH); a list
            # is quoted, as a comma ends a bare value.
            want["python/zebprops_calc.py"] = \
                python + ';platform="Linux_AARCH64,Windows_x86,Windows_x86_64"'
            want["native/zebprops_calc.components"] = \
                'application/vnd.sun.star.uno-components;platform="Linux_x86_64"'
        self.assertEqual(entries, want)
        for path in entries:
            self.assertIn(path, self.files)

    def test_the_native_add_in_is_registered_under_the_python_ones_name(self):
        if ROUTE != "native":
            self.skipTest("this build made no native add-in")
        root = ET.fromstring(self.files["native/zebprops_calc.components"])
        ns = "{http://openoffice.org/2010/uno-components}"
        component = root.find(f"{ns}component")
        self.assertEqual(component.get("loader"), "com.sun.star.loader.SharedLibrary")
        # Relative to the .components file.
        self.assertIn("native/" + component.get("uri"), self.files)
        implementation = component.find(f"{ns}implementation")
        self.assertEqual(implementation.get("name"), cell_functions.IMPLEMENTATION)
        self.assertEqual([s.get("name") for s in implementation.findall(f"{ns}service")],
                         ["com.sun.star.sheet.AddIn"])
        with open(NATIVE, "rb") as f:
            built = f.read()
        self.assertEqual(self.files[f"native/{PLATFORM}/{os.path.basename(NATIVE)}"], built)
        # The component answers to the table's name too.
        self.assertIn(cell_functions.IMPLEMENTATION.encode("ascii") + b"\0", built)

    def test_the_type_library_declares_the_five_methods(self):
        rdb = os.path.join(WORK, "contents", "zebprops.rdb")
        with open(rdb, "wb") as f:
            f.write(self.files["types/zebprops.rdb"])
        read = os.path.join(os.path.dirname(UNOIDL_WRITE), "unoidl-read")
        done = subprocess.run([read, TYPES, rdb], capture_output=True, text=True, check=True)
        declared = re.findall(r"(\w+)\(([^)]*)\);", done.stdout)
        self.assertEqual(
            [(method, re.findall(r"\[in\] sequence< sequence< any > > (\w+)", parameters))
             for method, parameters in declared],
            [(f.method, [a.name for a in f.arguments]) for f in cell_functions.FUNCTIONS])
        self.assertIn("interface XFunctions", done.stdout)

    def test_every_function_has_its_wizard_entry_and_excel_name(self):
        root = ET.fromstring(self.files["CalcAddIns.xcu"])
        service = root.find(f"node[@{OOR}name='AddInInfo']/node")
        self.assertEqual(service.get(f"{OOR}name"), cell_functions.IMPLEMENTATION)
        nodes = service.findall(f"node[@{OOR}name='AddInFunctions']/node")
        self.assertEqual([n.get(f"{OOR}name") for n in nodes],
                         [f.method for f in cell_functions.FUNCTIONS])

        def prop(node, name):
            return node.find(f"prop[@{OOR}name='{name}']/value").text

        for node, function in zip(nodes, cell_functions.FUNCTIONS):
            with self.subTest(function.name):
                self.assertEqual(prop(node, "DisplayName"), function.name)
                self.assertEqual(prop(node, "CompatibilityName"), function.name)
                self.assertEqual(prop(node, "Description"), function.description)
                self.assertEqual(prop(node, "Category"), cell_functions.CATEGORY)
                parameters = node.findall(f"node[@{OOR}name='Parameters']/node")
                self.assertEqual([p.get(f"{OOR}name") for p in parameters],
                                 [a.name for a in function.arguments])
                for parameter, argument in zip(parameters, function.arguments):
                    self.assertEqual(prop(parameter, "DisplayName"), argument.display)
                    self.assertEqual(prop(parameter, "Description"), argument.description)
                    self.assertTrue(argument.description.strip())

    def test_the_add_in_implements_the_tables_service(self):
        source = self.files["python/zebprops_calc.py"].decode("utf-8")
        self.assertIn(f'IMPLEMENTATION = "{cell_functions.IMPLEMENTATION}"', source)


class Reproducible(unittest.TestCase):
    def test_two_builds_are_the_same_bytes_with_the_source_date(self):
        env = dict(os.environ, SOURCE_DATE_EPOCH="1700000000")
        first = build_oxt(os.path.join(WORK, "first"), env=env).oxt
        second = build_oxt(os.path.join(WORK, "second"), env=env).oxt
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertEqual(a.read(), b.read())
        infos = [info for info, _ in members(first).values()]
        self.assertEqual([i.filename for i in infos], sorted(i.filename for i in infos))
        self.assertEqual({i.date_time for i in infos}, {(2023, 11, 14, 22, 13, 20)})


class Libraries(unittest.TestCase):
    def test_an_optional_library_that_is_not_there_is_left_out(self):
        absent = os.path.join(WORK, "no-such-tree", WINDOWS_LIBRARY)
        built = build_oxt(os.path.join(WORK, "optional"), "--optional-library",
                          f"windows-x86_64={absent}")
        self.assertNotIn("lib/windows-x86_64/zebprops.dll", members(built.oxt))
        self.assertIn(LIBRARY_MEMBER, members(built.oxt))

    def test_a_library_for_another_platform_is_refused(self):
        built = build_oxt(os.path.join(WORK, "wrong"), "--optional-library",
                          f"windows-x86={LIBRARY}", check=False)
        self.assertNotEqual(built.returncode, 0)
        self.assertIn("is not a library for windows-x86", built.stderr)

    def test_this_python_runs_on_the_platform_of_this_builds_library(self):
        self.assertEqual(platforms.folder_of(platforms.running_platform()), PLATFORM)

    def test_every_platform_has_a_name_for_the_docs(self):
        self.assertEqual(sorted(platforms.name_of(p) for p in platforms.LIBRARIES),
                         ["32-bit Windows", "Linux aarch64", "Linux x86-64", "Windows x86-64"])


if __name__ == "__main__":
    unittest.main()
