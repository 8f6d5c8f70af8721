"""python3 -m zebprops plot, with matplotlib: an image with the curves."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

import matplotlib.image
import numpy

# matplotlib's first two line colours, tab:blue and tab:orange.
FIRST_LINE = (0x1F, 0x77, 0xB4)
SECOND_LINE = (0xFF, 0x7F, 0x0E)


def plot(output, prop, temperatures, *compositions):
    args = [sys.executable, "-m", "zebprops", "plot", "--property", prop,
            "--temperature", temperatures, "-o", output]
    for x in compositions:
        args += ["--composition", x]
    return subprocess.run(args, capture_output=True, text=True, timeout=120)


def pixels_of(image, colour):
    rgb = (image[:, :, :3] * 255).round()
    return int(numpy.all(numpy.abs(rgb - numpy.array(colour)) < 8, axis=2).sum())


class Plot(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def test_each_property_gives_a_png_with_one_line_per_composition(self):
        for prop in ("viscosity", "enthalpy", "density"):
            with self.subTest(property=prop):
                output = os.path.join(self.tmp.name, prop + ".png")
                done = plot(output, prop, "250:450:5", "0.25,0.25,0.25,0.25", "0,1")
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(output, "rb") as f:
                    data = f.read()
                self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(data[12:16], b"IHDR")
                width, height = struct.unpack(">II", data[16:24])
                self.assertEqual((width, height), (700, 450))
                self.assertGreater(len(data), 10000)
                # A curve is a long run of its colour: several hundred pixels
                # across the axes, where the legend's sample line alone is
                # about sixty.
                image = matplotlib.image.imread(output)
                self.assertGreater(pixels_of(image, FIRST_LINE), 400)
                self.assertGreater(pixels_of(image, SECOND_LINE), 400)

    def test_one_composition_draws_one_line(self):
        output = os.path.join(self.tmp.name, "one.png")
        done = plot(output, "viscosity", "250:450:5", "1")
        self.assertEqual(done.returncode, 0, done.stderr)
        image = matplotlib.image.imread(output)
        self.assertGreater(pixels_of(image, FIRST_LINE), 400)
        self.assertEqual(pixels_of(image, SECOND_LINE), 0)

    def test_the_extension_picks_the_format(self):
        output = os.path.join(self.tmp.name, "curve.svg")
        done = plot(output, "enthalpy", "250:300:10", "1,1")
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(output) as f:
            svg = f.read()
        self.assertIn("<svg", svg)
        self.assertIn("kJ/mol", svg)

    def test_an_unwritable_output_exits_2(self):
        done = plot("/nonexistent/dir/x.png", "density", "250:300:10", "1")
        self.assertEqual(done.returncode, 2)
        self.assertIn("cannot write /nonexistent/dir/x.png", done.stderr)


if __name__ == "__main__":
    unittest.main()
