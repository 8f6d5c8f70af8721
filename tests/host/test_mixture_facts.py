"""The mixture's facts are written once: the number of components in
include/zebprops.h, the property table in host/properties.csv. The build
reads each once (cmake/mixture_facts.cmake) and writes every copy a layer
that cannot include the header or read the table needs (the Scilab
functions among them); the VBA module, which runs unbuilt, keeps a literal
of the count. This
checks that every copy says what its source says, so that a change of
either that a copy missed fails here."""

import ast
import csv
import os
import re
import sys
import unittest

import zebprops
import zebprops.__main__

ENV = os.environ
SOURCE = ENV["ZEBPROPS_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "bindings", "libreoffice"))
import cell_arguments  # noqa: E402


def text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def the_one(pattern, where, path):
    found = re.findall(pattern, where, re.MULTILINE)
    if len(found) != 1:
        raise AssertionError(f"{path}: {len(found)} matches of {pattern!r}, not one")
    return found[0]


HEADER = os.path.join(SOURCE, "include", "zebprops.h")
MAX_COMPONENTS = int(the_one(r"^#define ZEBPROPS_MAX_COMPONENTS (\d+)$", text(HEADER), HEADER))

with open(os.path.join(SOURCE, "host", "properties.csv"), encoding="utf-8", newline="") as _f:
    TABLE = [(row["key"], row["label"], row["unit"], row["routine"])
             for row in csv.DictReader(_f)]

with open(ENV["ZEBPROPS_VERSION_MODULE"], encoding="utf-8") as _f:
    PYTHON_MODULE = {node.targets[0].id: ast.literal_eval(node.value)
                     for node in ast.parse(_f.read()).body if isinstance(node, ast.Assign)}


class TheNumberOfComponents(unittest.TestCase):
    def test_every_layer_has_the_headers_count(self):
        literal = {
            # path: the one place the copy states it
            ENV["ZEBPROPS_PAGE_FACTS"]: r"^const MAX_COMPONENTS = (\d+);$",
            ENV["ZEBPROPS_DOTNET_SOURCE"]: r"public const int MaxComponents = (\d+);",
            os.path.join(SOURCE, "bindings", "excel", "zebprops.bas"):
                r"^Private Const MAX_COMPONENTS As Long = (\d+)$",
            ENV["ZEBPROPS_SCILAB_FUNCTIONS"]:
                r"^function n = zebprops__max_components\(\)\n    n = (\d+);$",
        }
        for path, pattern in literal.items():
            with self.subTest(copy=os.path.basename(path)):
                self.assertEqual(int(the_one(pattern, text(path), path)), MAX_COMPONENTS)
        for name, value in [("the Python package's module", PYTHON_MODULE["MAX_COMPONENTS"]),
                            ("zebprops.MAX_COMPONENTS", zebprops.MAX_COMPONENTS),
                            ("the Calc functions'", cell_arguments.MAX_COMPONENTS)]:
            with self.subTest(copy=name):
                self.assertEqual(value, MAX_COMPONENTS)


class ThePropertyTable(unittest.TestCase):
    def test_the_table_names_each_routine_once(self):
        routines = [routine for _, _, _, routine in TABLE]
        self.assertEqual(sorted(routines), ["QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS",
                                            "QV72NL_ZEBENTH", "QV72NL_ZEBMOLWTS",
                                            "QV72NL_ZEBVISC"])

    def test_the_python_packages_copy(self):
        self.assertEqual(list(PYTHON_MODULE["PROPERTIES"]), TABLE)

    def test_the_pages_copy(self):
        path = ENV["ZEBPROPS_PAGE_FACTS"]
        rows = re.findall(r'^    \{ key: "([^"]*)", label: "([^"]*)", unit: "([^"]*)", '
                          r'routine: "([^"]*)" \},$', text(path), re.MULTILINE)
        self.assertEqual(rows, TABLE)

    def test_the_tools_copy(self):
        path = ENV["ZEBPROPS_PROPERTY_TABLE_CXX"]
        rows = re.findall(r'^    \{"([^"]*)", "([^"]*)", zebprops_host::routine::(\w+)\},$',
                          text(path), re.MULTILINE)
        self.assertEqual(rows, [(key, unit, routine[len("QV72NL_ZEB"):].lower())
                                for key, _, unit, routine in TABLE])

    def test_the_plot_draws_properties_of_the_table(self):
        keys = {key: (label, unit) for key, label, unit, _ in TABLE}
        for key, shown in zebprops.__main__.PLOTTED.items():
            with self.subTest(key=key):
                self.assertEqual(shown, keys[key])
                self.assertTrue(callable(getattr(zebprops.Library, key)))


if __name__ == "__main__":
    unittest.main()
