"""docs/hosts.md shows the example hosts; its copies must be the files the
tests build and run."""

import os
import re
import unittest

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


class HostExamples(unittest.TestCase):
    def test_every_example_shown_is_the_file(self):
        with open(os.path.join(SOURCE_DIR, "docs", "hosts.md"), encoding="utf-8") as f:
            doc = f.read()
        # A code block right after a paragraph ending in "`examples/...`:".
        shown = re.findall(r"`(examples/[^`]+)`:\n\n```[a-z]*\n(.*?)^```$", doc,
                           re.DOTALL | re.MULTILINE)
        self.assertEqual(sorted(path for path, _ in shown),
                         ["examples/c/dlopen_host.c", "examples/c/linked_host.c",
                          "examples/cpp/host.cpp", "examples/fortran/host.f90",
                          "examples/lua/host.lua", "examples/python/cffi_host.py",
                          "examples/python/host.py", "examples/r/host.R"])
        for path, block in shown:
            with self.subTest(path=path):
                with open(os.path.join(SOURCE_DIR, path), encoding="utf-8") as f:
                    self.assertEqual(block, f.read())


if __name__ == "__main__":
    unittest.main()
