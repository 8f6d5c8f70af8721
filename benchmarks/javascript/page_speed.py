"""How long the calculator page takes to show an edit's results, in a
headless Chromium: for sweeps of 10000 points in all (the page's limit),
as one composition of 10000 temperatures, four of 2500 and ten of 1000,
and for one state. Each edit replaces a field's text and fires its input
event, as a paste does; the time runs from then to the end of the next
frame the browser paints (a requestAnimationFrame callback, then a task
after it), so it holds the computing, the table, the plot, and the style,
layout and paint of the frame that shows them. Prints the median and the
slowest of the edits for each case.

    page_speed.py PAGE_FOLDER [EDITS]

with $ZEBPROPS_CHROMIUM and $ZEBPROPS_CHROMEDRIVER naming the programs
(tests/bindings/javascript/support/chromium.py starts them)."""

import os
import statistics
import sys
import tempfile

from support.chromium import Chromium
from waiting import wait_for

# (what, field, two texts an edit goes between, the address it starts at)
CASES = [
    ("sweep, 1 composition x 10000 temperatures", "sweep-compositions",
     ("0.25,0.25,0.25,0.25", "0.25,0.25,0.25,0.3"), "#sweep=1:10000:1&property=viscosity"),
    ("sweep, 4 compositions x 2500 temperatures", "sweep-compositions",
     ("1;0,1;0,0,1;0,0,0,1", "1;0,1;0,0,1;0,0,0,2"), "#sweep=1:2500:1&property=viscosity"),
    ("sweep, 10 compositions x 1000 temperatures", "sweep-compositions",
     (";".join(f"{k},1" for k in range(10)), ";".join(f"{k},2" for k in range(10))),
     "#sweep=1:1000:1&property=viscosity"),
    ("sweep, 4 x 2500, logarithmic axis", "sweep-compositions",
     ("1;0,1;0,0,1;0,0,0,1", "1;0,1;0,0,1;0,0,0,2"), "#sweep=1:2500:1&property=viscosity&scale=log"),
    ("one state, beside a sweep of 10000 points", "temperature", ("298.15", "310"), "#sweep=1:10000:1"),
]

EDIT = """
    const [id, text, done] = arguments;
    const field = document.getElementById(id);
    const start = performance.now();
    field.value = text;
    field.dispatchEvent(new Event("input"));
    requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));
"""


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: page_speed.py PAGE_FOLDER [EDITS]")
    page = os.path.join(os.path.abspath(sys.argv[1]), "index.html")
    edits = int(sys.argv[2]) if len(sys.argv) == 3 else 40
    downloads = tempfile.mkdtemp(prefix="zebprops-page-speed-")
    chromium = Chromium(1280, downloads)
    driver = chromium.driver
    try:
        driver.set_script_timeout(60)
        print(f"{driver.capabilities['browserVersion']} headless, 1280 px wide, {edits} edits a case")
        print(f"{'case':48} {'median':>9} {'slowest':>9}")
        for what, field, texts, fragment in CASES:
            driver.get("about:blank")
            driver.get(f"file://{page}{fragment}")
            wait_for("the page to be ready", lambda: driver.execute_script("return document.body.dataset.ready"))
            error = driver.execute_script("return document.getElementById('page-status').textContent")
            if error:
                sys.exit(f"page_speed.py: the page says: {error}")
            times = [driver.execute_async_script(EDIT, field, texts[i % 2]) for i in range(edits + 2)][2:]
            print(f"{what:48} {statistics.median(times):7.1f} ms {max(times):7.1f} ms")
    finally:
        chromium.quit()
        os.rmdir(downloads)


if __name__ == "__main__":
    main()
