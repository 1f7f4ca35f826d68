"""The browser build in headless Chromium, driven as a person would drive it: a private static
server on 127.0.0.1 for build-web/ (one that can lack some files), Debian's Chromium through its
chromedriver (Selenium), and what the page shows read back."""
import base64
import http.server
import json
import os
import re
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.remote.remote_connection import RemoteConnection

SITE = os.environ["ORBIDANE_WEB"]
# The longest the page's thread may be busy in one step, seconds (see start_chromium).
STEP_TIMEOUT = 300
RemoteConnection.set_timeout(STEP_TIMEOUT + 30)
# SwiftShader gives headless Chromium WebGL 2 without a GPU.
# The browser's own autoplay policy holds sound back until a click or key on the page, as a
# visitor's browser does: the tests click or press a key where a visitor would.
CHROMIUM_ARGUMENTS = ("--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                      "--mute-audio", "--window-size=1200,800")


class Server:
    """build-web/ (or another folder) on a free port of 127.0.0.1, as any static server serves it;
    the paths in `missing` (relative to the folder) answer 404 as if they were not there."""

    def __init__(self, missing=(), folder=SITE):
        missing = set(missing)
        requests = self.requests = []  # every path asked for, in order, without the query

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def send_head(self):
                requests.append(self.path.split("?")[0].lstrip("/"))
                if self.path.split("?")[0].lstrip("/") in missing:
                    self.send_error(404)
                    return None
                return super().send_head()

            def log_message(self, *args):
                pass

        class Quiet(http.server.ThreadingHTTPServer):
            def handle_error(self, request, client_address):
                pass  # a page closed mid-download resets its connections

        self.httpd = Quiet(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.httpd.server_port}/"

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def start_chromium(*extra_arguments):
    options = webdriver.ChromeOptions()
    for argument in CHROMIUM_ARGUMENTS + extra_arguments:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    # A call waits while the page's thread is in one long step (a program compiled by SwiftShader
    # on a busy machine takes seconds); only a hung page should fail it.
    driver.set_script_timeout(STEP_TIMEOUT)
    driver.set_page_load_timeout(STEP_TIMEOUT)
    return driver


class Page:
    """The demo's page at `address` (relative to the server) in a Chromium (start_chromium) that
    the tests share: starting one takes longer than a page does."""

    def __init__(self, driver, server, address="", keep_cache=False):
        self.driver = driver
        self.driver.get_log("browser")  # what an earlier page wrote is not this one's
        self.lines = []
        self.severe = []
        if not keep_cache:  # the files the page kept from an earlier visit to this origin
            driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                                   {"origin": server.url.rstrip("/"), "storageTypes": "cache_storage"})
        self.driver.get(server.url + address)

    def close(self):
        """Leaves the page, which ends its program, and gives back any emulated device."""
        self.driver.get("about:blank")
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def script(self, code, *args):
        return self.driver.execute_script(code, *args)

    def wait_for(self, condition, what, timeout=60.0):
        """Polls condition() until it gives something true, and returns that."""
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out after {timeout} s waiting for {what}")
            time.sleep(0.1)

    def console(self):
        """Every line the page wrote to the console so far (the program's output included)."""
        for entry in self.driver.get_log("browser"):
            # A string logged by a script comes as: URL LINE:COLUMN "the text, JSON-quoted".
            match = re.match(r'\S+ \d+:\d+ (".*")$', entry["message"], re.S)
            self.lines.append(json.loads(match.group(1)) if match else entry["message"])
            if entry["level"] == "SEVERE":
                self.severe.append(self.lines[-1])
        return self.lines

    def console_errors(self):
        """The console's error lines so far (the program's standard error among them)."""
        self.console()
        return self.severe

    def wait_for_console(self, pattern, timeout=60.0):
        """The first console line matching the regular expression, as its match."""
        return self.wait_for(lambda: next(filter(None, (re.search(pattern, line) for line in self.console())), None),
                             f"a console line matching {pattern!r}", timeout)

    def title(self):
        """The title as the program set it (document.title would fold its double blank into one)."""
        return self.script("return document.querySelector('title').textContent")

    def text(self, element_id):
        """The element's text as shown, empty while it is hidden."""
        return self.script("const e = document.getElementById(arguments[0]); return e.hidden ? '' : e.innerText",
                           element_id)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def click(self, element_id):
        self.driver.find_element("id", element_id).click()

    def rect(self, element_id):
        """The element's box in CSS pixels: left, top, width, height."""
        return self.script("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                           "return [r.left, r.top, r.width, r.height];", element_id)

    def tap(self, element_id):
        """A finger's tap in the middle of the element."""
        left, top, width, height = self.rect(element_id)
        # A synthesized tap gesture gives no click in headless Chromium; touch events do.
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": left + width / 2, "y": top + height / 2}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def sync(self):
        """The page's presentation clock and the sound's position at one moment (seconds)."""
        return self.script("return orbidanePage.sync()")

    def canvas_rows(self, element_id):
        """The canvas's pixels as rows of (r, g, b), top row first."""
        encoded = self.script("""
            const source = document.getElementById(arguments[0]);
            const copy = document.createElement('canvas');
            copy.width = source.width;
            copy.height = source.height;
            const context = copy.getContext('2d');
            context.drawImage(source, 0, 0);
            const rgba = context.getImageData(0, 0, copy.width, copy.height).data;
            let text = '';
            for (let i = 0; i < rgba.length; i += 0x8000)
              text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
            return [copy.width, btoa(text)];""", element_id)
        width, rgba = encoded[0], base64.b64decode(encoded[1])
        return [[tuple(rgba[i:i + 3]) for i in range(row, row + 4 * width, 4)]
                for row in range(0, len(rgba), 4 * width)]


def emulate(driver, width, height, touch=False, scale=1):
    """The browser's viewport at this size (CSS pixels, `scale` device pixels to one), with touch
    input instead of a mouse when asked, as a phone or a smaller window gives it; it holds across
    pages until Page.close."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 1})


def clock_seconds(title):
    """The demo time a title shows, to the sixtieth of a second (within its minute), or None."""
    match = re.match(r"Orbidane - (\d\d):(\d\d):(\d\d)  \((\d+) x (\d+)\)", title)
    if not match:
        return None
    minutes, seconds, sixtieths = (int(match.group(k)) for k in (1, 2, 3))
    # The third field counts sixtieths modulo 100: within the second it is one of 60 values.
    whole = minutes * 60 + seconds
    ticks = next(t for t in range(whole * 60, whole * 60 + 60) if t % 100 == sixtieths)
    return ticks / 60.0


def wait_for_clock(page, size, timeout=120.0):
    """The demo time of the first title that shows the running clock at this size."""
    def clock():
        title = page.title()
        return clock_seconds(title) if title.endswith("(%d x %d)" % size) else None
    return page.wait_for(clock, "the clock in the title", timeout)
