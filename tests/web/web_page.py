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
    """build-web/ on a free port of 127.0.0.1, as any static server serves it; the paths in
    `missing` (relative to the folder) answer 404 as if they were not there."""

    def __init__(self, missing=()):
        missing = set(missing)

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=SITE, **kwargs)

            def send_head(self):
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


def start_chromium():
    options = webdriver.ChromeOptions()
    for argument in CHROMIUM_ARGUMENTS:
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

    def __init__(self, driver, server, address=""):
        self.driver = driver
        self.driver.get_log("browser")  # what an earlier page wrote is not this one's
        self.lines = []
        self.driver.get(server.url + address)

    def close(self):
        """Leaves the page, which ends its program."""
        self.driver.get("about:blank")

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
        return self.lines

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
