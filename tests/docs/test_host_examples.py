"""The code blocks of README.md and docs/, checked without running them, in
seconds: every shown example is the file the tests build and run, every
block carries its mark, a block not run stands under its "Not run here"
line. The docs test (tests/docs/run_doc_commands.py) runs the blocks too;
these are its checks that need no run, so a drifted copy fails here in the
default suite already."""

import os
import sys
import unittest

SOURCE_DIR = os.environ["ZEBPROPS_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "support", "python"))
import doc_blocks  # noqa: E402


def example_files():
    """Every example host of examples/, as paths from the top of the tree."""
    found = []
    for folder, _, names in os.walk(os.path.join(SOURCE_DIR, "examples")):
        for name in names:
            if name != "CMakeLists.txt":
                found.append(os.path.relpath(os.path.join(folder, name), SOURCE_DIR))
    return sorted(path.replace(os.sep, "/") for path in found)


class DocBlocks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pages = doc_blocks.read_pages(SOURCE_DIR)
        for page in cls.pages:
            doc_blocks.check_page(page, SOURCE_DIR)

    def test_every_block_passes_the_checks_that_need_no_run(self):
        problems = [problem for page in self.pages for problem in page.problems]
        problems += ["%s: %s" % (block.where(), problem)
                     for page in self.pages for block in page.blocks
                     for problem in block.problems]
        print("%d blocks on %d pages checked" % (sum(len(p.blocks) for p in self.pages),
                                                 len(self.pages)))
        self.assertEqual(problems, [])

    def test_every_example_host_is_shown_on_a_page_and_run_there(self):
        """Each example host is shown on the page of its kind of host
        (docs/hosts.md, or docs/numerical.md for Octave and Scilab), and a
        block that runs on that page runs it."""
        shown_on = {}
        for page in self.pages:
            for block in page.blocks:
                for mark in block.marks:
                    if mark.kind == "file":
                        shown_on.setdefault(mark.path, []).append(page)
        for path in example_files():
            with self.subTest(path=path):
                pages = shown_on.get(path, [])
                self.assertTrue(pages, "shown on no page")
                run = "".join(block.text for page in pages for block in page.blocks
                              if block.runs())
                self.assertIn(path, run)

if __name__ == "__main__":
    unittest.main()
