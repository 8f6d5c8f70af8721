"""The calculator page in a real headless Chromium, opened from disk
(file://) and from a static server (python3 -m http.server), the package
beside it there: the test
fills the fields as a user does and reads back what the page shows. Every
number must be the module's own result (its raw routines called in Node,
support/module_bits.mjs), every bad field must show its message beside
itself and change nothing else, a sweep's table and its downloaded CSV
must be the tool's CSV, and an address with a state must restore it. The
first run from disk leaves a screenshot for docs/javascript.md. From the
server, the package's load() must find the module by its own URL."""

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

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

from waiting import PATIENCE, read_line, wait_for

PAGE = os.environ["ZEBPROPS_PAGE_FOLDER"]
PACKAGE = os.environ["ZEBPROPS_PACKAGE_FOLDER"]
MODULE = os.environ["ZEBPROPS_TEST_LIBRARY"]
NATIVE = os.environ["ZEBPROPS_NATIVE_LIBRARY"]
TOOL = os.environ["ZEBPROPS_TOOL"]
NODE = os.environ["ZEBPROPS_NODE"]
HERE = os.path.dirname(os.path.abspath(__file__))
print(f"library under test: {MODULE}")

UNITS = {"average_molecular_weight": "kg/kmol", "density": "kg/m³", "enthalpy": "kJ/mol",
         "viscosity": "Pa·s"}
WORDS = {"nan": math.nan, "inf": math.inf, "-inf": -math.inf}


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
               dict(call, temperature=real_json(call["temperature"]),
                    composition=[real_json(x) for x in call["composition"]]) for call in calls]
    done = subprocess.run([NODE, os.path.join(HERE, "support", "module_bits.mjs")],
                          input=json.dumps(request), capture_output=True, text=True, check=True,
                          timeout=60)
    return json.loads(done.stdout)


def chromium(downloads):
    """A headless Chromium with a fresh profile, saving downloads there."""
    options = webdriver.ChromeOptions()
    options.binary_location = os.environ["ZEBPROPS_CHROMIUM"]
    profile = tempfile.mkdtemp(prefix="zebprops-chromium-")
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1200,1400", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    # Chromium's sandbox refuses to run as root.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    driver = webdriver.Chrome(service=Service(os.environ["ZEBPROPS_CHROMEDRIVER"]),
                              options=options)
    driver.execute_cdp_cmd("Page.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    return driver, profile


class PageChecks:
    """The checks, for a page at self.address (set by each subclass)."""

    screenshot = None

    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.mkdtemp(prefix="zebprops-downloads-")
        cls.driver, cls.profile = chromium(cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.profile, ignore_errors=True)
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def open(self, fragment=""):
        self.driver.get(self.address + fragment)
        self.wait_until_ready()
        self.assertEqual(self.text("load-error"), "")

    def wait_until_ready(self):
        """Until the page has loaded its module and shown its first
        results, or said why it could not (which open() then shows)."""
        wait_for(f"the page {self.driver.current_url} to be ready (body data-ready 'true') "
                 "or to show a load error",
                 lambda: self.driver.execute_script(
                     "const error = document.getElementById('load-error');"
                     "return {ready: document.body.dataset.ready || null,"
                     "        loadError: error ? error.textContent : null}"),
                 until=lambda seen: seen["ready"] == "true" or seen["loadError"])

    def text(self, id):
        return self.driver.find_element(By.ID, id).text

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
        field = self.driver.find_element(By.ID, id)
        self.driver.execute_script(
            "arguments[0].value = arguments[1]; arguments[0].dispatchEvent(new Event('input'))",
            field, text)

    def shown_state(self):
        """{name: (value text, unit)} of the results table."""
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#results tbody tr")
        return {row.get_attribute("data-name"): tuple(cell.text for cell in
                                                      row.find_elements(By.TAG_NAME, "td")[1:])
                for row in rows}

    def check_state(self, temperature, composition):
        shown = self.shown_state()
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

    def test_state_shows_the_module_bits(self):
        self.open()
        if self.screenshot:
            os.makedirs(os.path.dirname(self.screenshot), exist_ok=True)
            self.driver.save_screenshot(self.screenshot)
        for temperature, composition in [("298.15", "0.25,0.25,0.25,0.25"), ("250", "1"),
                                         ("451.5", "0,1"), ("1.5", "3,1,4"),
                                         ("300", "1e308,1e308,0,0"), ("nan", "1,0"),
                                         ("300", "0,0,0,0"), ("-0", "-0,1"), ("300", "-0")]:
            with self.subTest(temperature=temperature, composition=composition):
                self.fill("temperature", temperature)
                self.fill("composition", composition)
                self.assertEqual(self.text("temperature-error"), "")
                self.assertEqual(self.text("composition-error"), "")
                self.check_state(temperature, composition)

    def test_bad_input_is_shown_beside_its_field_and_changes_nothing_else(self):
        refusals = [
            ("temperature", "", "give a temperature"),
            ("temperature", "warm", "'warm' is not a number"),
            ("temperature", "3O0", "'3O0' is not a number"),
            ("composition", "", "give 1 to 4 entries, comma-separated (not 0)"),
            ("composition", "1,2,3,4,5", "give 1 to 4 entries, comma-separated (not 5)"),
            ("composition", "0.5,x", "entry 2: 'x' is not a number"),
            ("composition", "1,,2", "entry 2: give a number"),
            ("sweep-temperature", "250:450", "give FROM:TO:STEP"),
            ("sweep-temperature", "250:450:0", "the step is zero"),
            ("sweep-temperature", "250:450:-5", "a step of -5 never reaches 450 from 250"),
            ("sweep-temperature", "250:inf:5", "'inf' is not a finite number"),
            ("sweep-temperature", "0:1e9:1", "more than 10000 points"),
            ("sweep-compositions", "1;0,1,2,3,4", "composition 2: give 1 to 4 entries, comma-separated (not 5)"),
            ("sweep-compositions", "a", "entry 1: 'a' is not a number"),
        ]
        self.open("#T=310&x=0.5,0.5&sweep=300:320:10&compositions=1;0,1")
        for field, text, message in refusals:
            with self.subTest(field=field, text=text):
                good = self.driver.find_element(By.ID, field).get_attribute("value")
                page_before = self.driver.execute_script(
                    "return [document.getElementById('results').outerHTML,"
                    " document.getElementById('sweep-table').outerHTML,"
                    " document.getElementById('sweep-plot').innerHTML,"
                    " document.getElementById('sweep-download').href, location.href]")
                self.paste(field, text)
                self.assertEqual(self.text(f"{field}-error"), message)
                others = [e.text for e in self.driver.find_elements(By.CSS_SELECTOR, ".error")
                          if e.get_attribute("id") != f"{field}-error"]
                self.assertEqual(others, [""] * len(others))
                page_after = self.driver.execute_script(
                    "return [document.getElementById('results').outerHTML,"
                    " document.getElementById('sweep-table').outerHTML,"
                    " document.getElementById('sweep-plot').innerHTML,"
                    " document.getElementById('sweep-download').href, location.href]")
                self.assertEqual(page_after, page_before)
                self.fill(field, good)
                self.assertEqual(self.text(f"{field}-error"), "")

    def tool_csv(self, temperatures, compositions):
        command = [TOOL, "--library", NATIVE, "sweep", "--temperature", temperatures, "--format", "csv"]
        for composition in compositions.split(";"):
            command += ["--composition", composition]
        return subprocess.run(command, capture_output=True, text=True, check=True, timeout=60).stdout

    def check_sweep_rows(self, csv_lines, tool_lines, several):
        """The page's rows give the module's bits; the tool's, the native
        library's, are the same text wherever the two agree."""
        self.assertEqual(csv_lines[0], tool_lines[0])
        self.assertEqual(len(csv_lines), len(tool_lines))
        calls, rows = [], []
        for line in csv_lines[1:]:
            if several:
                quoted, rest = line[1:].split('",', 1)
                composition, fields = quoted.split(","), rest.split(",")
            else:
                composition, fields = None, line.split(",")
            rows.append((composition, fields))
        for (composition, fields), tool_line in zip(rows, tool_lines[1:]):
            tool_fields = tool_line[tool_line.index('",') + 2:].split(",") if several else tool_line.split(",")
            # Temperatures and compositions are the tool's, as text.
            self.assertEqual(fields[0], tool_fields[0])
            x = [number(e) for e in (composition or self.single_composition.split(","))]
            T = number(fields[0])
            calls += [{"routine": r, "temperature": T, "composition": x}
                      for r in ("AVMOLW", "DMASS", "ENTH", "VISC")]
        expected = module_bits(calls)
        for i, (composition, fields) in enumerate(rows):
            for k in range(4):
                self.assertTrue(same(number(fields[1 + k]), expected[4 * i + k]),
                                f"row {i + 1}, column {k + 2}: {fields[1 + k]}")

    def downloaded_csv(self):
        """The file Chromium saves from the download link, once it holds
        all of what the link offers (a data: address)."""
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        link = self.driver.find_element(By.ID, "sweep-download")
        href = link.get_attribute("href")
        offered = urllib.parse.unquote(href.split(",", 1)[1])
        link.click()
        path = os.path.join(self.downloads, "zebprops-sweep.csv")

        def saved():
            try:
                with open(path, encoding="utf-8", newline="") as f:  # line ends as written
                    return f.read()
            except FileNotFoundError:
                return f"no such file; the folder holds {sorted(os.listdir(self.downloads))}"

        return wait_for(f"{path} to hold the {len(offered)} characters of {href[:40]}...",
                        saved, until=lambda text: text == offered)

    def test_sweep_table_plot_and_downloaded_csv(self):
        for temperatures, compositions, chosen in [("250:300:10", "0.25,0.25,0.25,0.25", "viscosity"),
                                                   ("300:200:-25", "1;0,1;0.1,0.2,0.3,0.4", "density")]:
            with self.subTest(temperatures=temperatures, compositions=compositions):
                self.open()
                self.single_composition = compositions
                self.fill("sweep-temperature", temperatures)
                self.fill("sweep-compositions", compositions)
                Select(self.driver.find_element(By.ID, "sweep-property")).select_by_value(chosen)
                several = ";" in compositions
                csv = self.downloaded_csv()
                tool = self.tool_csv(temperatures, compositions)
                csv_lines, tool_lines = csv.splitlines(), tool.splitlines()
                # Lines end as the tool's do, a newline each.
                self.assertEqual(csv, "".join(line + "\n" for line in csv_lines))
                self.check_sweep_rows(csv_lines, tool_lines, several)
                # The table holds the CSV's rows, the plot a line a composition.
                table_rows = self.driver.find_elements(By.CSS_SELECTOR, "#sweep-table tbody tr")
                self.assertEqual(len(table_rows), len(csv_lines) - 1)
                for row, line in zip(table_rows, csv_lines[1:]):
                    cells = [td.text for td in row.find_elements(By.TAG_NAME, "td")]
                    expected = line[line.index('",') + 2:].split(",") if several else line.split(",")
                    self.assertEqual(cells[-5:], expected)
                paths = self.driver.find_elements(By.CSS_SELECTOR, "#sweep-plot svg path")
                self.assertEqual(len(paths), compositions.count(";") + 1)
                title = self.driver.find_element(By.CSS_SELECTOR, "#sweep-plot svg title")
                self.assertIn(chosen, title.get_attribute("textContent").replace(" ", "_"))

    def test_an_address_with_a_state_restores_it(self):
        fragment = "#T=310.5&x=0.1,0.9&property=density&sweep=300:320:10&compositions=1;0,1"
        self.open(fragment)
        fields = {id: self.driver.find_element(By.ID, id).get_attribute("value")
                  for id in ("temperature", "composition", "sweep-temperature", "sweep-compositions",
                             "sweep-property")}
        self.assertEqual(fields, {"temperature": "310.5", "composition": "0.1,0.9",
                                  "sweep-temperature": "300:320:10", "sweep-compositions": "1;0,1",
                                  "sweep-property": "density"})
        self.check_state("310.5", "0.1,0.9")
        # What is typed goes into the address, and that address gives it back.
        self.fill("temperature", "333")
        self.fill("composition", "2,1")
        address = self.driver.current_url
        self.assertIn("T=333", address)
        shown = self.shown_state()
        self.driver.get("about:blank")
        self.driver.get(address)
        self.wait_until_ready()
        self.assertEqual(self.shown_state(), shown)
        self.check_state("333", "2,1")


class OpenedFromDisk(PageChecks, unittest.TestCase):
    address = "file://" + os.path.join(PAGE, "index.html")
    screenshot = os.environ.get("ZEBPROPS_SCREENSHOT")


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


if __name__ == "__main__":
    unittest.main()
