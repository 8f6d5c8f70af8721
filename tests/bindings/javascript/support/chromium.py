"""A headless Chromium driven by chromedriver (python3-selenium), as the
page test and the page benchmark start it: a fresh profile of its own,
downloads saved without asking, and a screen `width` CSS pixels wide, a
phone's below 600 (a touch screen that honours the viewport meta tag).
The programs are $ZEBPROPS_CHROMIUM and $ZEBPROPS_CHROMEDRIVER."""

import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PHONE_BELOW = 600


class Chromium:
    """The browser and the folders it was given; quit() ends it and
    removes them."""

    def __init__(self, width, downloads):
        self.profile = tempfile.mkdtemp(prefix="zebprops-chromium-")
        self.downloads = downloads
        options = webdriver.ChromeOptions()
        options.binary_location = os.environ["ZEBPROPS_CHROMIUM"]
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=1280,1400", f"--user-data-dir={self.profile}"):
            options.add_argument(flag)
        # Chromium's sandbox refuses to run as root.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                                  "download.prompt_for_download": False})
        self.driver = webdriver.Chrome(service=Service(os.environ["ZEBPROPS_CHROMEDRIVER"]),
                                       options=options)
        self.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": downloads})
        phone = width < PHONE_BELOW
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": 780 if phone else 1400,
                                     "deviceScaleFactor": 2 if phone else 1, "mobile": phone})

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
