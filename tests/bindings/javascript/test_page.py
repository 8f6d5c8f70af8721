"""The calculator page in a real headless Chromium, 1280 pixels wide and as
a phone 360 wide, opened from disk (file://) and from a static server
(python3 -m http.server), the package beside it there. The tests fill the
fields as a user does and read back what the page shows:
- every number is the module's own result (its raw routines called in
  Node, support/module_bits.mjs), the temperature it finds where the
  enthalpy is known instead included;
- a field that does not read shows why beside itself, tied to it for
  assistive technology, and every result it feeds is cleared, its
  downloads disabled; the address holds it all the same, so that a link
  shows what its sender saw;
- every address, however bad, leaves the page ready, says beside each
  field what of it could not be used, and applies the rest;
- a sweep's table and its downloaded CSV hold the module's bits, every row
  naming its composition, as the tool's sweep writes several; its plot is
  a plot (the right way up, round ticks and grid lines, a legend clear of
  the axes, each line its own colour and dash, values read on hover and
  focus, a logarithmic axis for viscosity, an SVG file);
- on a phone the page never scrolls sideways.
The first run from disk leaves a screenshot for docs/javascript.md. From
the server, the package's load() must find the module by its own URL. The
page's source folder, opened from a checkout, says what it is."""

import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import xml.etree.ElementTree as ElementTree

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from support.chromium import Chromium
from waiting import PATIENCE, read_line, wait_for

PAGE = os.environ["ZEBPROPS_PAGE_FOLDER"]
PACKAGE = os.environ["ZEBPROPS_PACKAGE_FOLDER"]
MODULE = os.environ["ZEBPROPS_TEST_LIBRARY"]
NATIVE = os.environ["ZEBPROPS_NATIVE_LIBRARY"]
TOOL = os.environ["ZEBPROPS_TOOL"]
NODE = os.environ["ZEBPROPS_NODE"]
SOURCE = os.environ["ZEBPROPS_SOURCE_DIR"]
HERE = os.path.dirname(os.path.abspath(__file__))
print(f"library under test: {MODULE}")

UNITS = {"average_molecular_weight": "kg/kmol", "density": "kg/m³", "enthalpy": "kJ/mol",
         "viscosity": "Pa·s"}
WORDS = {"nan": math.nan, "inf": math.inf, "-inf": -math.inf}
FIELDS = ("state-given", "temperature", "enthalpy", "composition", "sweep-temperature",
          "sweep-compositions", "sweep-property", "sweep-scale")
# What each part of the page is computed from.
STATE = ("temperature", "composition")
SWEEP = ("sweep-temperature", "sweep-compositions")


def number(text):
    """What the page (or the tool) printed, as the double it stands for."""
    return WORDS[text] if text in WORDS else float(text)


def bits(value):
    return struct.pack(">d", value).hex()


def same(value, hex_bits):
    expected = struct.unpack(">d", bytes.fromhex(hex_bits))[0]
    return bits(value) == hex_bits or (math.isnan(value) and math.isnan(expected))


def real_json(value):
    """A real as module_bits.mjs reads it: JSON has no NaN, infinity or -0."""
    return value if math.isfinite(value) and bits(value) != bits(-0.0) else number_word(value)


def number_word(value):
    return "-0" if value == 0 else repr(value)


def module_bits(calls):
    """The module's results for the calls, as bits (support/module_bits.mjs)."""
    request = [call if call["routine"] == "MOLWTS" else
               {**call, "composition": [real_json(x) for x in call["composition"]],
                **{name: real_json(call[name]) for name in ("temperature", "enthalpy") if name in call}}
               for call in calls]
    done = subprocess.run([NODE, os.path.join(HERE, "support", "module_bits.mjs")],
                          input=json.dumps(request), capture_output=True, text=True, check=True,
                          timeout=60)
    return json.loads(done.stdout)


def fragment_fields(url):
    """{key: value} of an address's fragment, decoded as the page decodes
    it ('+' is a plus)."""
    fragment = urllib.parse.urlsplit(url).fragment
    return {key: urllib.parse.unquote(value) for key, _, value in
            (part.partition("=") for part in fragment.split("&") if part)}


class PageChecks:
    """The checks, for a page at self.address (set by each subclass),
    self.width pixels wide."""

    screenshot = None
    width = 1280

    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.mkdtemp(prefix="zebprops-downloads-")
        cls.chromium = Chromium(cls.width, cls.downloads)
        cls.driver = cls.chromium.driver

    @classmethod
    def tearDownClass(cls):
        cls.chromium.quit()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    # -- driving the page ------------------------------------------------

    def open(self, fragment=""):
        """Loads the page afresh: from another page, since an address that
        differs only in its fragment would only change the open page's."""
        self.driver.get("about:blank")
        self.driver.get(self.address + fragment)
        self.wait_until_ready()
        self.assertEqual(self.text("page-status"), "")

    def wait_until_ready(self):
        """Until the page has loaded its module and drawn its fields, or
        said why it could not (which open() then shows)."""
        wait_for(f"the page {self.driver.current_url} to be ready (body data-ready set)",
                 lambda: self.driver.execute_script("return document.body.dataset.ready || null"))

    def text(self, id):
        return self.driver.execute_script("return document.getElementById(arguments[0]).textContent.trim()", id)

    def value(self, id):
        return self.driver.find_element(By.ID, id).get_attribute("value")

    def page_constant(self, name):
        return self.driver.execute_script(f"return {name}")

    def fill(self, id, text):
        """Types the text as a user does, key by key (the page reads the
        field at each), then an input event in case it is empty."""
        field = self.driver.find_element(By.ID, id)
        field.clear()
        field.send_keys(text)
        self.driver.execute_script("arguments[0].dispatchEvent(new Event('input'))", field)

    def paste(self, id, text):
        """The field's text replaced at once, as a paste does: no state in
        between for the page to show."""
        self.driver.execute_script(
            "const field = document.getElementById(arguments[0]);"
            "field.value = arguments[1]; field.dispatchEvent(new Event('input'))", id, text)

    def choose(self, id, value):
        Select(self.driver.find_element(By.ID, id)).select_by_value(value)

    def field_state(self, id):
        """(text, its message, aria-invalid, the ids aria-describedby names)."""
        return tuple(self.driver.execute_script(
            "const f = document.getElementById(arguments[0]);"
            "return [f.value, document.getElementById(arguments[0] + '-error').textContent,"
            "        f.getAttribute('aria-invalid'), (f.getAttribute('aria-describedby') || '').split(' ')]",
            id))

    def shown_fields(self):
        """Every field's text and message, as the page shows them."""
        return {id: self.field_state(id)[:2] for id in FIELDS}

    # -- what the page shows ---------------------------------------------

    def shown_state(self):
        """{name: (value text, unit)} of the results table."""
        return {name: tuple(cells) for name, cells in self.driver.execute_script(
            "return [...document.querySelectorAll('#results tbody tr')].map((r) =>"
            " [r.dataset.name, [...r.querySelectorAll('td')].map((c) => c.textContent)])")}

    def check_state(self, temperature, composition, shown=None):
        shown = self.shown_state() if shown is None else shown
        x = [number(e) for e in composition.split(",")]
        T = number(temperature)
        names = ["average_molecular_weight", "density", "enthalpy", "viscosity"]
        expected = module_bits([{"routine": r, "temperature": T if r in ("ENTH", "VISC") else 0,
                                 "composition": x}
                                for r in ("AVMOLW", "DMASS", "ENTH", "VISC")] +
                               [{"routine": "MOLWTS", "count": len(x)}])
        self.assertEqual(sorted(shown), sorted(names + [f"molecular_weight_{k + 1}"
                                                         for k in range(len(x))]))
        for name, hex_bits in zip(names, expected):
            value, unit = shown[name]
            self.assertTrue(same(number(value), hex_bits), f"{name}: shows {value}")
            self.assertEqual(unit, UNITS[name])
        for k, hex_bits in enumerate(expected[4]):
            value, unit = shown[f"molecular_weight_{k + 1}"]
            self.assertTrue(same(number(value), hex_bits), f"molecular weight {k + 1}: {value}")
            self.assertEqual(unit, "kg/kmol")

    def sweep_shown(self):
        """What the sweep part shows: its table's rows, whether the plot is
        drawn, whether the downloads are enabled, and the note."""
        return self.driver.execute_script(
            "return {rows: document.querySelectorAll('#sweep-table tbody tr').length,"
            "        plotted: document.querySelector('#sweep-plot svg') !== null,"
            "        csv: !document.getElementById('sweep-download').disabled,"
            "        svg: !document.getElementById('plot-download').disabled,"
            "        note: document.getElementById('sweep-note').textContent}")

    def check_current(self, *not_reading):
        """The state's results and the sweep are shown as current, but for
        what the fields that do not read feed: that is cleared, and said
        to be so, its downloads disabled."""
        shown = self.shown_state()
        caption = self.text("results-caption")
        if "composition" in not_reading:
            self.assertEqual(shown, {}, "results shown while the composition does not read")
            self.assertIn("while the composition does not read", caption)
        elif "temperature" in not_reading:
            for name in ("enthalpy", "viscosity"):
                self.assertEqual(shown[name][0], "—", f"{name} shown while the temperature does not read")
            for name in ("average_molecular_weight", "density"):
                number(shown[name][0])
            self.assertIn("not shown while the temperature does not read", caption)
        else:
            self.assertTrue(shown and all(value != "—" for value, _ in shown.values()), shown)
            self.assertTrue(caption.startswith("At T = "), caption)
        sweep = self.sweep_shown()
        if set(SWEEP) & set(not_reading):
            self.assertEqual((sweep["rows"], sweep["plotted"], sweep["csv"], sweep["svg"]),
                             (0, False, False, False), sweep)
            self.assertIn("does not read", sweep["note"])
            self.assertIn("not read", self.text("sweep-plot"))
        else:
            self.assertTrue(sweep["rows"] > 0 and sweep["plotted"] and sweep["csv"] and sweep["svg"], sweep)

    def downloaded(self, button, name):
        """The file Chromium saves when the button is pressed, once it has
        it whole (Chromium writes a .crdownload first and renames it)."""
        for old in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, old))
        self.driver.find_element(By.ID, button).click()
        path = os.path.join(self.downloads, name)
        wait_for(f"{path} to be saved", lambda: sorted(os.listdir(self.downloads)),
                 until=lambda names: names == [name])
        with open(path, encoding="utf-8", newline="") as f:  # line ends as written
            return f.read()

    def tool_csv(self, temperatures, compositions):
        command = [TOOL, "--library", NATIVE, "sweep", "--temperature", temperatures, "--format", "csv"]
        for composition in compositions.split(";"):
            command += ["--composition", composition]
        return subprocess.run(command, capture_output=True, text=True, check=True, timeout=60).stdout

    def check_sweep_csv(self, csv, temperatures, compositions):
        """The page's CSV is the tool's sweep of several compositions: the
        same header and rows, the same temperatures and compositions as
        text, every row naming its composition; its values are the module's
        bits. Returns its rows as (composition, [fields])."""
        lines = csv.splitlines()
        self.assertEqual(csv, "".join(line + "\n" for line in lines), "lines end as the tool's, a newline each")
        tool = self.tool_csv(temperatures, compositions).splitlines()
        several = ";" in compositions
        self.assertEqual(lines[0], "composition,temperature,average_molecular_weight,density,enthalpy,viscosity")
        self.assertEqual(lines[0], tool[0] if several else f"composition,{tool[0]}")
        self.assertEqual(len(lines), len(tool))
        rows, calls = [], []
        for line, tool_line in zip(lines[1:], tool[1:]):
            self.assertTrue(line.startswith('"'), f"no composition: {line}")
            quoted, rest = line[1:].split('",', 1)
            composition, fields = quoted.split(","), rest.split(",")
            tool_fields = tool_line[tool_line.index('",') + 2:].split(",") if several else tool_line.split(",")
            self.assertEqual(fields[0], tool_fields[0])
            if several:
                self.assertTrue(tool_line.startswith(f'"{quoted}",'), (line, tool_line))
            x, T = [number(e) for e in composition], number(fields[0])
            calls += [{"routine": r, "temperature": T, "composition": x} for r in ("AVMOLW", "DMASS", "ENTH", "VISC")]
            rows.append((quoted, fields))
        expected = module_bits(calls)
        for i, (_, fields) in enumerate(rows):
            for k in range(4):
                self.assertTrue(same(number(fields[1 + k]), expected[4 * i + k]),
                                f"row {i + 1}, column {k + 3}: {fields[1 + k]}")
        return rows

    def plot_geometry(self):
        """The drawn plot: each series' points, the tick labels and grid
        lines of each axis, the legend's boxes and everything else's."""
        return self.driver.execute_script("""
            const svg = document.querySelector('#sweep-plot svg');
            const box = (e) => { const b = e.getBoundingClientRect();
                                 return [b.left, b.top, b.right, b.bottom]; };
            const points = (d) => d.split(/[ML]/).filter(Boolean).map((p) => p.split(',').map(Number));
            const ticks = [...svg.querySelectorAll('.ticks text')];
            return {
                series: [...svg.querySelectorAll('.series path')].map((p) => ({
                    points: points(p.getAttribute('d')), pieces: (p.getAttribute('d').match(/M/g) || []).length,
                    colour: p.getAttribute('stroke'), dash: p.getAttribute('stroke-dasharray') })),
                xTicks: ticks.filter((t) => t.getAttribute('text-anchor') === 'middle').map((t) => t.textContent),
                yTicks: ticks.filter((t) => t.getAttribute('text-anchor') === 'end').map((t) => t.textContent),
                grid: [...svg.querySelectorAll('.grid line')].map((l) =>
                    l.getAttribute('x1') === l.getAttribute('x2') ? 'x' : 'y'),
                legend: [...svg.querySelectorAll('.legend text, .legend line')].map(box),
                others: [...svg.querySelectorAll('.ticks text, .axes'),
                         ...[...svg.querySelectorAll(':scope > text')]].map(box),
                title: svg.querySelector('title').textContent,
            };""")

    def check_upright(self, plot, column, logarithmic=False):
        """The plot is the right way up: of two values on a line, the larger
        is drawn higher. The values are the downloaded CSV's `column`, those
        the plot draws (finite, and positive on a logarithmic axis)."""
        csv = self.downloaded("sweep-download", "zebprops-sweep.csv").splitlines()
        k = csv[0].split(",").index(column) - 1  # in the fields after the composition
        values = {}
        for line in csv[1:]:
            quoted, rest = line[1:].split('",', 1)
            value = number(rest.split(",")[k])
            if math.isfinite(value) and (value > 0 or not logarithmic):
                values.setdefault(quoted, []).append(value)
        self.assertEqual(len(plot["series"]), len(values))
        for series, (composition, column) in zip(plot["series"], values.items()):
            ys = [y for _, y in series["points"]]
            self.assertEqual(len(ys), len(column), composition)
            for (a, ya), (b, yb) in zip(zip(column, ys), zip(column[1:], ys[1:])):
                if a != b:
                    self.assertEqual(a > b, ya < yb, f"{composition}: {a} at {ya}, {b} at {yb}")

    # -- the tests ---------------------------------------------------------

    def test_state_shows_the_module_bits(self):
        self.open()
        if self.screenshot:
            os.makedirs(os.path.dirname(self.screenshot), exist_ok=True)
            self.driver.save_screenshot(self.screenshot)
        for temperature, composition in [("298.15", "0.25,0.25,0.25,0.25"), ("250", "1"),
                                         ("451.5", "0,1"), ("1.5", "3,1,4"),
                                         ("300", "1e308,1e308,0,0"), ("nan", "1,0"),
                                         ("300", "0,0,0,0"), ("-0", "-0,1"), ("300", "-0"),
                                         ("+5", "+1,2"), ("inf", "nan(1),1")]:
            with self.subTest(temperature=temperature, composition=composition):
                self.fill("temperature", temperature)
                self.fill("composition", composition)
                self.assertEqual(self.text("temperature-error"), "")
                self.assertEqual(self.text("composition-error"), "")
                self.check_state(temperature.replace("+", "").replace("nan(1)", "nan"),
                                 composition.replace("+", "").replace("nan(1)", "nan"))

    # (field, text, its message)
    REFUSALS = [
        ("temperature", "", "give a temperature"),
        ("temperature", "warm", "'warm' is not a number"),
        ("temperature", "298,15", "'298,15' is not a number"),
        ("temperature", " 300 ", "' 300 ' is not a number"),
        ("temperature", "1e400", "'1e400' is out of range"),
        ("temperature", "1e-400", "'1e-400' is out of range"),
        ("composition", "", "give 1 to 4 entries, comma-separated (not 0)"),
        ("composition", "1,2,3,4,5", "give 1 to 4 entries, comma-separated (not 5)"),
        ("composition", "0.5,x", "entry 2: 'x' is not a number"),
        ("composition", "0.25,,0.25", "entry 2: give a number"),
        ("composition", "1, 2", "entry 2: ' 2' is not a number"),
        ("sweep-temperature", "250:450", "give FROM:TO:STEP"),
        ("sweep-temperature", "250:450:0", "the step is zero"),
        ("sweep-temperature", "250:450:-5", "a step of -5 never reaches 450 from 250"),
        ("sweep-temperature", "250:inf:5", "'inf' is not a finite number"),
        ("sweep-temperature", "250:1e400:5", "'1e400' is out of range"),
        ("sweep-temperature", "0:1e9:1", "more than 10000 points"),
        # One point more than the limit (the limit itself is taken below).
        ("sweep-temperature", "0:10000:1", "more than 10000 points"),
        ("sweep-compositions", "1;0,1,2,3,4", "composition 2: give 1 to 4 entries, comma-separated (not 5)"),
        ("sweep-compositions", "a", "entry 1: 'a' is not a number"),
        ("sweep-compositions", "1;1;1;1;1;1;1;1;1;1;1", "give 1 to 10 compositions, separated by ';' (not 11)"),
    ]

    def test_a_field_that_does_not_read_clears_what_it_feeds_and_stays_in_the_address(self):
        self.open("#T=310&x=0.5,0.5&sweep=300:320:10&compositions=1;0,1")
        self.check_current()
        for field, text, message in self.REFUSALS:
            with self.subTest(field=field, text=text):
                good = self.value(field)
                self.paste(field, text)
                shown, error, invalid, described = self.field_state(field)
                self.assertEqual(error, message)
                self.assertEqual(invalid, "true")
                self.assertIn(f"{field}-error", described)
                others = {id: self.field_state(id)[1] for id in FIELDS if id != field}
                self.assertEqual(others, {id: "" for id in others})
                self.check_current(field)
                key = {"temperature": "T", "composition": "x", "sweep-temperature": "sweep",
                       "sweep-compositions": "compositions"}[field]
                self.assertEqual(fragment_fields(self.driver.current_url)[key], text)
                self.paste(field, good)
                self.assertEqual(self.field_state(field)[1:3], ("", None))
                self.check_current()
        # The limit itself is taken, in one range or over several compositions.
        for temperatures, compositions in [("1:10000:1", "1"), ("0:4999:1", "1;0,1"), ("0:999:1", ";".join("1" * 10))]:
            self.paste("sweep-temperature", temperatures)
            self.paste("sweep-compositions", compositions)
            self.assertEqual((self.text("sweep-temperature-error"), self.text("sweep-compositions-error")), ("", ""))
            self.check_current()
        self.paste("sweep-temperature", "0:5000:1")
        self.assertEqual(self.text("sweep-compositions-error"),
                         "10 compositions of 5001 temperatures are 50010 points; a sweep has at most 10000")
        self.check_current("sweep-compositions")

    def test_the_address_reproduces_the_fields_as_they_stand(self):
        self.open()
        self.fill("temperature", "298,15")
        self.fill("composition", "0.25,,0.25")
        self.paste("sweep-temperature", "250:300:10")
        self.paste("sweep-compositions", "1;0,1 & more=%20#")
        self.choose("sweep-property", "enthalpy")
        shown = self.shown_fields()
        address = self.driver.current_url
        self.assertEqual(fragment_fields(address)["x"], "0.25,,0.25")
        self.open("#" + urllib.parse.urlsplit(address).fragment)
        self.assertEqual(self.shown_fields(), shown)
        self.check_current("temperature", "composition", "sweep-compositions")

    # (fragment, {field: (its text, what its message holds)}, what the
    # address note holds); every other field keeps its initial text.
    BAD_ADDRESSES = [
        ("#T=310&property=Viscosity", {"temperature": ("310", ""),
                                       "sweep-property": ("viscosity", "'Viscosity' is not one of")}, ""),
        ("#T=abc&x=0.5,0.5", {"temperature": ("abc", "'abc' is not a number"), "composition": ("0.5,0.5", "")}, ""),
        ("#x=1,2,3,4,5", {"composition": ("1,2,3,4,5", "(not 5)")}, ""),
        ("#T=1e400", {"temperature": ("1e400", "'1e400' is out of range")}, ""),
        ("#T=%20300%20", {"temperature": (" 300 ", "' 300 ' is not a number")}, ""),
        ("#T=1e%2B5", {"temperature": ("1e+5", "")}, ""),
        ("#foo=1&T=300&Property=density", {"temperature": ("300", "")}, "'foo', 'Property'"),
        ("#T=%E0%A4&x=1", {"temperature": ("298.15", "not percent-encoded"), "composition": ("1", "")}, ""),
        ("#T=300&T=310", {"temperature": ("300", "more than once: the first applies")}, ""),
        ("#sweep=0:10000:1", {"sweep-temperature": ("0:10000:1", "more than 10000 points")}, ""),
        ("#sweep=0:5000:1&compositions=1;1", {"sweep-temperature": ("0:5000:1", ""),
                                              "sweep-compositions": ("1;1", "10002 points")}, ""),
        ("#compositions=" + ";".join(["1"] * 11), {"sweep-compositions": (";".join(["1"] * 11), "(not 11)")}, ""),
        ("#x=" + ",".join(["1"] * 100000), {"composition": (",".join(["1"] * 100000), "(not 100000)")}, ""),
        ("#scale=log10&property=density", {"sweep-scale": ("linear", "'log10' is not one of"),
                                           "sweep-property": ("density", "")}, ""),
        ("#%%%&&==&T", {"temperature": ("", "give a temperature")}, "'%%%'"),
        ("#T=300&" + "&".join(f"k{i}=1" for i in range(500)), {"temperature": ("300", "")}, "and 497 more"),
    ]

    def test_every_bad_address_leaves_the_page_ready_says_why_and_applies_the_rest(self):
        for fragment, expected, note in self.BAD_ADDRESSES:
            with self.subTest(fragment=fragment[:80]):
                self.open(fragment)
                initial = self.driver.execute_script(
                    "return Object.fromEntries(pageFields().map((f) => [f.id, f.initial]))")
                for id in FIELDS:
                    text, message, invalid, described = self.field_state(id)
                    want_text, want_message = expected.get(id, (initial[id], ""))
                    self.assertEqual(text, want_text, id)
                    if want_message:
                        self.assertIn(want_message, message, id)
                        self.assertIn(f"{id}-error", described)
                    else:
                        self.assertEqual(message, "", id)
                self.assertIn(note, self.text("address-note"))
                if not note:
                    self.assertEqual(self.text("address-note"), "")
                # Interactive: an edit applies, and the address is the fields' again.
                self.paste("temperature", "305")
                self.assertEqual(self.text("address-note"), "")
                self.assertEqual(fragment_fields(self.driver.current_url)["T"], "305")

    def test_sweep_table_plot_and_downloaded_csv(self):
        for temperatures, compositions, chosen in [("250:300:10", "0.25,0.25,0.25,0.25", "viscosity"),
                                                   ("300:200:-25", "1;0,1;0.1,0.2,0.3,0.4", "density")]:
            with self.subTest(temperatures=temperatures, compositions=compositions):
                self.open()
                self.fill("sweep-temperature", temperatures)
                self.fill("sweep-compositions", compositions)
                self.choose("sweep-property", chosen)
                rows = self.check_sweep_csv(self.downloaded("sweep-download", "zebprops-sweep.csv"),
                                            temperatures, compositions)
                # The table holds the CSV's rows; its units stand under their columns.
                table = self.driver.execute_script(
                    "const t = document.getElementById('sweep-table');"
                    "return {head: [...t.tHead.rows].map((r) => [...r.cells].map((c) => c.textContent)),"
                    "        body: [...t.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.textContent)),"
                    "        caption: t.caption.textContent}")
                names, units = table["head"]
                self.assertEqual(names, ["composition", "temperature", *UNITS])
                self.assertEqual(list(zip(names, units, strict=True)),
                                 list({"composition": "-", "temperature": "K", **UNITS}.items()))
                self.assertEqual(table["body"], [[quoted, *fields] for quoted, fields in rows])
                self.assertTrue(table["caption"])
                plot = self.plot_geometry()
                self.assertEqual(len(plot["series"]), compositions.count(";") + 1)
                self.assertIn(chosen, plot["title"].replace(" ", "_"))

    def test_a_long_sweep_shows_its_first_rows_and_the_csv_holds_them_all(self):
        self.open("#sweep=250:450:0.1&compositions=1;0,1")
        rows_shown = self.page_constant("TABLE_ROWS")
        self.assertEqual(self.sweep_shown()["rows"], rows_shown)
        self.assertIn(f"The first {rows_shown} rows are shown; the CSV holds all 4002", self.text("sweep-note"))
        csv = self.downloaded("sweep-download", "zebprops-sweep.csv")
        self.assertEqual(len(csv.splitlines()), 4003)

    def test_the_plot_reads_like_one(self):
        compositions = "1;0,1;0,0,1;0,0,0,1;1,1;1,1,1;0.1,0.2,0.3,0.4"
        self.open(f"#sweep=250:450:5&compositions={compositions}&property=viscosity")
        plot = self.plot_geometry()
        # A line for each composition, every one its own colour and dash.
        self.assertEqual(len(plot["series"]), 7)
        styles = [(s["colour"], s["dash"]) for s in plot["series"]]
        self.assertEqual(len({c for c, _ in styles}), 7, styles)
        self.assertEqual(len({d for _, d in styles}), 7, styles)
        self.check_upright(plot, "viscosity")
        # Round ticks on both axes, evenly spaced, each with its grid line.
        for axis in ("xTicks", "yTicks"):
            ticks = [float(t) for t in plot[axis]]
            self.assertGreaterEqual(len(ticks), 3, plot[axis])
            steps = {round(b - a, 12) for a, b in zip(ticks, ticks[1:])}
            self.assertEqual(len(steps), 1, plot[axis])
            step = steps.pop()
            self.assertIn(round(step / 10 ** math.floor(math.log10(step)), 9), (1, 2, 5), plot[axis])
            self.assertEqual(plot["grid"].count(axis[0]), len(ticks))
        # The legend stands clear of every other mark.
        overlaps = [(a, b) for a in plot["legend"] for b in plot["others"]
                    if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]]
        self.assertEqual(overlaps, [])
        # A logarithmic axis for viscosity: ticks at powers of ten, and a
        # sweep through 0 K is no single spike.
        self.paste("sweep-temperature", "0:450:5")
        self.choose("sweep-scale", "log")
        log = self.plot_geometry()
        self.assertIn("logarithmic", log["title"])
        exponents = [math.log10(float(t)) for t in log["yTicks"]]
        self.assertEqual(exponents, [round(e) for e in exponents], log["yTicks"])
        self.check_upright(log, "viscosity", logarithmic=True)
        # Infinite at 0 K: the line begins after it.
        self.assertEqual(len(log["series"][0]["points"]), 90)
        # The axis choice is for viscosity alone.
        self.choose("sweep-property", "density")
        self.assertFalse(self.driver.find_element(By.ID, "sweep-scale").is_enabled())
        self.assertNotIn("logarithmic", self.plot_geometry()["title"])

    def test_the_plot_is_read_on_hover_and_on_focus_and_saved_as_svg(self):
        self.open("#sweep=300:400:50&compositions=1;0,1&property=enthalpy")
        svg = self.driver.find_element(By.CSS_SELECTOR, "#sweep-plot svg")
        expected = {T: module_bits([{"routine": "ENTH", "temperature": T, "composition": x}
                                    for x in ([1], [0, 1])]) for T in (300, 350, 400)}

        def read(T):
            said = self.text("sweep-readout")
            self.assertTrue(said.startswith(f"At {T} K, enthalpy (kJ/mol): "), said)
            shown = re.findall(r"\): (\S+?)(?:;|$)", said)
            self.assertEqual([bits(number(v)) for v in shown], expected[T], said)

        # The pointer over the right-hand end reads the last point.
        width = svg.size["width"]
        ActionChains(self.driver).move_to_element_with_offset(svg, int(width / 2) - 25, 0).perform()
        read(400)
        self.driver.execute_script("arguments[0].focus()", svg)
        read(400)
        ActionChains(self.driver).send_keys(Keys.HOME).perform()
        read(300)
        ActionChains(self.driver).send_keys(Keys.ARROW_RIGHT).perform()
        read(350)
        saved = self.downloaded("plot-download", "zebprops-sweep.svg")
        root = ElementTree.fromstring(saved.split("\n", 1)[1])
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        paths = root.findall(".//{http://www.w3.org/2000/svg}g[@class='series']/{http://www.w3.org/2000/svg}path")
        self.assertEqual(len(paths), 2)
        self.assertIsNone(root.find(".//{http://www.w3.org/2000/svg}g[@class='cursor']"))

    def test_an_address_with_a_state_restores_it(self):
        fragment = "#T=310.5&x=0.1,0.9&property=density&sweep=300:320:10&compositions=1;0,1&scale=log"
        self.open(fragment)
        self.assertEqual({id: self.value(id) for id in FIELDS},
                         {"state-given": "temperature", "temperature": "310.5", "enthalpy": "0",
                          "composition": "0.1,0.9", "sweep-temperature": "300:320:10",
                          "sweep-compositions": "1;0,1", "sweep-property": "density", "sweep-scale": "log"})
        self.check_state("310.5", "0.1,0.9")
        # What is typed goes into the address, and that address gives it back.
        self.fill("temperature", "333")
        self.fill("composition", "2,1")
        self.choose("sweep-property", "enthalpy")
        address = self.driver.current_url
        self.assertEqual({k: v for k, v in fragment_fields(address).items() if k in ("T", "x", "property")},
                         {"T": "333", "x": "2,1", "property": "enthalpy"})
        shown = self.shown_state()
        self.open("#" + urllib.parse.urlsplit(address).fragment)
        self.assertEqual(self.shown_state(), shown)
        self.assertEqual(self.value("sweep-property"), "enthalpy")
        self.check_state("333", "2,1")

    # (the enthalpy typed, the composition, what the caption says)
    ENTHALPIES = [
        ("3.326176421638725", "0.25,0.25,0.25,0.25", "the smallest temperature in 200 to 2000 K"),
        ("0", "1", "the smallest temperature"),
        ("-5", "1,2", "this one's is nearest"),
        ("1e300", "1", "this one's is nearest"),
        ("-inf", "0,1", "this one's is nearest"),
        ("nan", "1", "no temperature"),
        ("0", "1,-1", "no temperature"),
        ("0", "0,0", "no temperature"),
    ]

    def test_the_enthalpy_known_gives_the_temperature_the_module_finds_and_the_state_there(self):
        self.open("#given=enthalpy")
        self.assertFalse(self.driver.find_element(By.ID, "temperature").is_displayed())
        expected = module_bits([{"routine": "TFROMH", "enthalpy": number(h),
                                 "composition": [number(e) for e in x.split(",")]} for h, x, _ in self.ENTHALPIES])
        for (h, x, said), hex_bits in zip(self.ENTHALPIES, expected):
            with self.subTest(enthalpy=h, composition=x):
                self.fill("enthalpy", h)
                self.fill("composition", x)
                self.assertEqual(self.text("enthalpy-error"), "")
                shown = self.shown_state()
                temperature, unit = shown.pop("temperature")
                self.assertEqual(unit, "K")
                self.assertTrue(same(number(temperature), hex_bits), f"shows {temperature}")
                self.assertIn(said, self.text("results-caption"))
                self.check_state(temperature, x, shown)
                self.assertEqual(fragment_fields(self.driver.current_url)["H"], h)
        # An enthalpy that does not read clears what the temperature found feeds.
        self.paste("enthalpy", "-5 kJ")
        shown = self.shown_state()
        self.assertEqual([shown[name][0] for name in ("temperature", "enthalpy", "viscosity")], ["—"] * 3)
        self.assertIn("not shown while the enthalpy does not read", self.text("results-caption"))
        self.assertEqual(self.field_state("enthalpy")[1:3], ("'-5 kJ' is not a number", "true"))
        # The temperature known again: its field, and no temperature row.
        self.choose("state-given", "temperature")
        self.assertTrue(self.driver.find_element(By.ID, "temperature").is_displayed())
        self.assertNotIn("temperature", self.shown_state())
        self.check_current()

    def test_changing_the_address_of_the_open_page_restores_its_fields(self):
        self.open("#T=310&x=1&sweep=300:320:10&property=density")
        self.fill("composition", "0,1")
        self.driver.execute_script("location.hash = arguments[0]", "#T=333&x=2,1&property=enthalpy")
        wait_for("the page to take the new address", lambda: self.value("temperature"), until=lambda v: v == "333")
        initial = self.driver.execute_script("return Object.fromEntries(pageFields().map((f) => [f.id, f.initial]))")
        self.assertEqual({id: self.value(id) for id in FIELDS},
                         {**initial, "temperature": "333", "composition": "2,1", "sweep-property": "enthalpy"})
        self.check_state("333", "2,1")
        self.check_current()

    def test_it_fits_its_width_and_scrolls_only_wide_tables_in_their_boxes(self):
        self.open("#sweep=250:450:10&compositions=0.123456789,0.2,0.3,0.4;1;0,1&x=0.1234567890123,0.2,0.3,0.4")
        layout = self.driver.execute_script("""
            const root = document.documentElement;
            const right = (e) => e.getBoundingClientRect().right;
            return {page: root.scrollWidth, viewport: window.innerWidth,
                    boxes: [...document.querySelectorAll('.scroll')].map((b) => ({
                        right: right(b), scrolls: getComputedStyle(b).overflowX,
                        table: b.scrollWidth, box: b.clientWidth })),
                    plot: right(document.querySelector('#sweep-plot svg')),
                    decimal: [...document.querySelectorAll('input[inputmode=decimal]')].map((i) => i.id)};""")
        self.assertLessEqual(layout["page"], layout["viewport"], "the page scrolls sideways")
        for box in layout["boxes"]:
            self.assertLessEqual(box["right"], layout["viewport"])
            self.assertEqual(box["scrolls"], "auto")
        self.assertLessEqual(layout["plot"], layout["viewport"])
        self.assertEqual(layout["decimal"], ["temperature"])
        if self.width < 600:
            # The sweep's table is wider than a phone: it scrolls in its box.
            self.assertGreater(layout["boxes"][1]["table"], layout["boxes"][1]["box"])

    def test_every_table_has_a_caption(self):
        self.open()
        captions = self.driver.execute_script(
            "return [...document.querySelectorAll('table')].map((t) => t.caption && t.caption.textContent)")
        self.assertEqual(len(captions), 2)
        self.assertTrue(all(captions), captions)


class OpenedFromDisk(PageChecks, unittest.TestCase):
    address = "file://" + os.path.join(PAGE, "index.html")
    screenshot = os.environ.get("ZEBPROPS_SCREENSHOT")


class OnAPhone(PageChecks, unittest.TestCase):
    """Opened from disk on a phone's screen, 360 CSS pixels wide."""
    address = "file://" + os.path.join(PAGE, "index.html")
    width = 360


class FromAStaticServer(PageChecks, unittest.TestCase):
    """The build folder served: the page, and the package beside it."""

    @classmethod
    def setUpClass(cls):
        served = os.path.dirname(PAGE)
        if os.path.dirname(PACKAGE) != served:
            raise AssertionError(f"the page {PAGE} and the package {PACKAGE} are not side by side")
        # Port 0: the server takes a free port itself and says which once
        # it listens, so no other program can take the port in between.
        cls.server = subprocess.Popen(
            [sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1", "0",
             "--directory", served],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            said = read_line(cls.server.stdout, "http.server to say where it serves")
            port = re.search(r" port (\d+) ", said)
            if not port:
                raise AssertionError(f"http.server said {said!r}, not its port")
        except BaseException:
            cls.server.kill()
            cls.server.wait()
            raise
        cls.root = f"http://127.0.0.1:{port.group(1)}"
        cls.address = f"{cls.root}/{os.path.basename(PAGE)}/index.html"
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.server.terminate()
        cls.server.wait(timeout=PATIENCE)
        cls.server.stdout.close()

    def test_the_package_finds_its_module_by_its_url_in_a_browser(self):
        self.open()
        package = f"{self.root}/{os.path.basename(PACKAGE)}/index.js"
        shown = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const bits = (v) => { const d = new DataView(new ArrayBuffer(8)); d.setFloat64(0, v);
                                  return d.getBigUint64(0).toString(16).padStart(16, "0"); };
            import(arguments[0]).then((m) => m.load()).then((z) => {
                const x = [0.1, 0.2, 0.3, 0.4];
                done([z.averageMolecularWeight(x), z.density(x), z.enthalpy(310, x), z.viscosity(310, x)].map(bits));
            }).catch((error) => done(String(error)));""", package)
        x = [0.1, 0.2, 0.3, 0.4]
        self.assertEqual(shown, module_bits([{"routine": r, "temperature": 310 if r in ("ENTH", "VISC") else 0,
                                              "composition": x} for r in ("AVMOLW", "DMASS", "ENTH", "VISC")]))


class TheSourcePage(unittest.TestCase):
    """web/index.html opened from a checkout, which the build has not
    completed: it says so, and where the built page is."""

    def test_it_says_it_is_the_source_and_where_the_built_page_is(self):
        downloads = tempfile.mkdtemp(prefix="zebprops-downloads-")
        chromium = Chromium(1280, downloads)
        driver = chromium.driver
        try:
            driver.get("file://" + os.path.join(SOURCE, "web", "index.html"))
            wait_for("the source page to say what it is", lambda: driver.execute_script(
                "return [document.body.dataset.ready || null, document.getElementById('page-status').textContent]"),
                until=lambda seen: seen[0] is not None)
            ready, said = driver.execute_script(
                "return [document.body.dataset.ready, document.getElementById('page-status').textContent]")
            self.assertEqual(ready, "source")
            self.assertIn("This is the calculator page's source", said)
            self.assertIn("build/wasm/web/index.html", said)
            self.assertIn("zebprops-web-VERSION.zip", said)
        finally:
            chromium.quit()
            shutil.rmtree(downloads, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
