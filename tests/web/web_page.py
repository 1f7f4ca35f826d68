"""The browser build in a browser engine, driven as a person would drive it: a private static
server on 127.0.0.1 for build-web/ (one that can lack some files), one of three engines, and what
the page shows read back. ORBIDANE_BROWSER picks the engine: "chromium" (headless, through its
chromedriver), "firefox" (Firefox ESR under Xvfb, through its own WebDriver BiDi) or "webkit"
(WebKitGTK's MiniBrowser under Xvfb, through WebKitWebDriver)."""
import base64
import http.server
import io
import json
import os
import queue
import re
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

import websocket
from selenium import webdriver
from selenium.common.exceptions import JavascriptException, WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.remote.command import Command
from selenium.webdriver.remote.remote_connection import RemoteConnection
from selenium.webdriver.remote.webelement import WebElement
from selenium.webdriver.webkitgtk.service import Service as WebKitService

SITE = os.environ["ORBIDANE_WEB"]
ENGINES = ("chromium", "firefox", "webkit")
ENGINE = os.environ.get("ORBIDANE_BROWSER", "chromium")
if ENGINE not in ENGINES:
    raise SystemExit(f"ORBIDANE_BROWSER is {ENGINE!r}; it is one of {', '.join(ENGINES)}")
# The longest the page's thread may be busy in one step, seconds (see start_chromium).
STEP_TIMEOUT = 300
RemoteConnection.set_timeout(STEP_TIMEOUT + 30)
# SwiftShader gives headless Chromium WebGL 2 without a GPU.
# The browser's own autoplay policy holds sound back until a click or key on the page, as a
# visitor's browser does: the tests click or press a key where a visitor would.
CHROMIUM_ARGUMENTS = ("--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                      "--mute-audio", "--window-size=1200,800")
# The Xvfb screen of Firefox and WebKit: room for the largest window a test asks for (the fit to
# 1600 x 1000) and WebKit's window at its size (see start_webkit).
SCREEN = (1920, 1200)
# Firefox's settings: WebGL 2 on Mesa's software renderer, which Firefox refuses by default.
FIREFOX_PREFERENCES = {"webgl.force-enabled": True}
WEBKIT_BROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
# What a harness path of the server answers: an empty page on the demo's origin, not counted among
# the page's requests (see Page).
BLANK = "orbidane-test-blank"
# Set first in the page's head where the engine's driver cannot read the console (WebKitGTK's):
# every console line and every uncaught error, kept for Page.console.
CONSOLE_RECORDER = b"""<script>(() => {
  const lines = window.orbidaneTestConsole = [];
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[level].bind(console);
    console[level] = (...args) => { lines.push([level, args.join(' ')]); original(...args); };
  }
  addEventListener('error', (event) => lines.push(['uncaught', String(event.error ?? event.message)]));
  addEventListener('unhandledrejection', (event) => lines.push(['uncaught', String(event.reason)]));
})();</script>"""


class Server:
    """build-web/ (or another folder) on a free port of 127.0.0.1, as any static server serves it;
    the paths in `missing` (relative to the folder) answer 404 as if they were not there."""

    def __init__(self, missing=(), folder=SITE):
        missing = set(missing)
        requests = self.requests = []  # every path asked for, in order, without the query
        self.record_console = False  # the console recorder in the page's head (see Page)
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def send_head(self):
                path = self.path.split("?")[0].lstrip("/")
                if path == BLANK:
                    return self.send_bytes(b"<!DOCTYPE html><title>blank</title>", "text/html")
                requests.append(path)
                if path in missing:
                    self.send_error(404)
                    return None
                if server.record_console and path in ("", "index.html"):
                    with open(os.path.join(folder, "index.html"), "rb") as page:
                        return self.send_bytes(page.read().replace(b"<head>", b"<head>" + CONSOLE_RECORDER, 1),
                                               "text/html")
                return super().send_head()

            def send_bytes(self, content, content_type):
                self.send_response(200)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(content)))
                self.end_headers()
                return io.BytesIO(content)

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
    driver.engine = "chromium"
    # A call waits while the page's thread is in one long step (a program compiled by SwiftShader
    # on a busy machine takes seconds); only a hung page should fail it.
    driver.set_script_timeout(STEP_TIMEOUT)
    driver.set_page_load_timeout(STEP_TIMEOUT)
    return driver


def start_browser(webgl2=True):
    """The engine ORBIDANE_BROWSER names, with WebGL 2 or (webgl2=False) without it; quit() ends
    it and any display it had."""
    if ENGINE == "firefox":
        return FirefoxDriver({} if webgl2 else {"webgl.enable-webgl2": False})
    if ENGINE == "webkit":
        return start_webkit(() if webgl2 else ("--enable-webgl=false",))
    return start_chromium(*(() if webgl2 else ("--disable-webgl2",)))


class Display:
    """A private Xvfb screen (SCREEN), for a browser that needs an X display."""

    def __init__(self):
        self.process = subprocess.Popen(["Xvfb", "-noreset", "-displayfd", "1", "-nolisten", "tcp",
                                         "-screen", "0", "%dx%dx24" % SCREEN],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        number = self.process.stdout.readline().decode().strip()
        self.process.stdout.close()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def environment(self):
        return dict(os.environ, DISPLAY=self.name)

    def stop(self):
        self.process.terminate()
        self.process.wait()


class WebKitDriver(webdriver.Remote):
    """WebKitGTK's MiniBrowser through WebKitWebDriver, on a display of its own."""

    def __init__(self, display, service, options):
        self.display, self.service = display, service
        super().__init__(command_executor=service.service_url, options=options)
        self.engine = "webkit"

    def quit(self):
        try:
            super().quit()
        finally:
            self.service.stop()
            self.display.stop()


def start_webkit(browser_arguments=()):
    display = Display()
    service = WebKitService(env=display.environment())
    service.start()
    options = webdriver.WebKitGTKOptions()
    options.binary_location = WEBKIT_BROWSER
    for argument in ("--automation",) + browser_arguments:
        options.add_argument(argument)
    try:
        driver = WebKitDriver(display, service, options)
    except Exception:
        service.stop()
        display.stop()
        raise
    driver.set_script_timeout(STEP_TIMEOUT)
    driver.set_page_load_timeout(STEP_TIMEOUT)
    # Without a window manager nobody resizes the window for fullscreen: it has the screen's size.
    driver.set_window_rect(0, 0, *SCREEN)
    return driver


class FirefoxDriver:
    """Firefox ESR on a display of its own with a fresh profile, driven through the WebDriver BiDi
    it speaks itself (Debian packages no geckodriver). It answers the part of Selenium's driver
    the tests use: get, execute_script and execute_async_script, find_element by id, clicks and
    ActionChains; and it keeps the console's entries (log.entryAdded) for Page."""

    engine = "firefox"

    def __init__(self, preferences=()):
        self.display = Display()
        self.profile = tempfile.mkdtemp(prefix="orbidane-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            for name, value in {**FIREFOX_PREFERENCES, **dict(preferences)}.items():
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            ["firefox-esr", "--profile", self.profile, "--no-remote", "--remote-debugging-port", "0", "about:blank"],
            env=dict(self.display.environment(), MOZ_CRASHREPORTER_DISABLE="1"),
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.log = []  # console entries not yet taken (take_log)
        self.answers = {}
        self.answered = threading.Condition()
        self.next_id = 0
        try:
            address = self.listening_address()
            # Firefox refuses a connection that names an origin.
            self.socket = websocket.create_connection(address + "/session", suppress_origin=True)
            threading.Thread(target=self.receive, daemon=True).start()
            self.command("session.new", {"capabilities": {}})
            self.context = self.command("browsingContext.getTree", {})["contexts"][0]["context"]
            self.command("session.subscribe", {"events": ["log.entryAdded"]})
        except Exception:
            self.stop()
            raise

    def listening_address(self):
        lines = queue.Queue()

        def read():
            with self.process.stdout:
                for line in self.process.stdout:
                    lines.put(line.decode(errors="replace"))
            lines.put(None)
        threading.Thread(target=read, daemon=True).start()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            try:
                line = lines.get(timeout=1)
            except queue.Empty:
                continue
            if line is None:
                break
            match = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if match:
                # The rest of Firefox's output goes on being read, so that it never blocks on it.
                return match.group(1)
        raise RuntimeError("Firefox did not open its WebDriver BiDi port")

    def receive(self):
        try:
            while True:
                message = json.loads(self.socket.recv())
                if "id" in message:
                    with self.answered:
                        self.answers[message["id"]] = message
                        self.answered.notify_all()
                elif message.get("method") == "log.entryAdded":
                    self.log.append(message["params"])
        except (websocket.WebSocketException, OSError, ValueError):
            with self.answered:
                self.answers[None] = "closed"
                self.answered.notify_all()

    def command(self, method, params):
        self.next_id += 1
        number = self.next_id
        self.socket.send(json.dumps({"id": number, "method": method, "params": params}))
        with self.answered:
            if not self.answered.wait_for(lambda: number in self.answers or None in self.answers,
                                          STEP_TIMEOUT + 30):
                raise WebDriverException(f"Firefox gave no answer to {method} in {STEP_TIMEOUT + 30} s")
            if number not in self.answers:
                raise WebDriverException(f"Firefox closed the connection during {method}")
            answer = self.answers.pop(number)
        if answer.get("type") == "error":
            raise WebDriverException(f"{method}: {answer.get('error')}: {answer.get('message')}")
        return answer["result"]

    def take_log(self):
        entries, self.log[:] = list(self.log), []
        return entries

    def get(self, url):
        self.command("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def execute_script(self, code, *args):
        result = self.command("script.callFunction", {
            "functionDeclaration": "function() {\n" + code + "\n}", "awaitPromise": True,
            "target": {"context": self.context}, "arguments": [self.local_value(a) for a in args],
            "resultOwnership": "none"})
        if result["type"] == "exception":
            raise JavascriptException(result["exceptionDetails"]["text"])
        return self.python_value(result["result"])

    def execute_async_script(self, code, *args):
        """As Selenium's: the script's last argument is the function its result is given to."""
        return self.execute_script("return new Promise((done) => (function () {\n" + code + "\n})"
                                   ".apply(this, [...arguments, done]));", *args)

    def local_value(self, value):
        if isinstance(value, WebElement):
            return {"sharedId": value.id}
        if value is None:
            return {"type": "null"}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        if isinstance(value, str):
            return {"type": "string", "value": value}
        if isinstance(value, (list, tuple)):
            return {"type": "array", "value": [self.local_value(v) for v in value]}
        return {"type": "object", "value": [[str(k), self.local_value(v)] for k, v in value.items()]}

    def python_value(self, remote):
        kind, value = remote["type"], remote.get("value")
        if kind in ("undefined", "null"):
            return None
        if kind == "number" and isinstance(value, str):
            return {"NaN": float("nan"), "-0": -0.0, "Infinity": float("inf"), "-Infinity": float("-inf")}[value]
        if kind in ("string", "number", "boolean"):
            return value
        if kind in ("array", "set", "nodelist", "htmlcollection"):
            return [self.python_value(v) for v in value]
        if kind in ("object", "map"):
            return {k if isinstance(k, str) else self.python_value(k): self.python_value(v) for k, v in value}
        if kind == "node":
            return WebElement(self, remote["sharedId"])
        raise WebDriverException(f"a script gave a {kind}, which the tests do not read")

    def find_element(self, by, value):
        if by != "id":
            raise WebDriverException(f"find_element by {by} is not offered here")
        element = self.execute_script("return document.getElementById(arguments[0])", value)
        if element is None:
            raise WebDriverException(f"no element with id {value!r}")
        return element

    def execute(self, command, params):
        """Selenium's commands for elements and ActionChains."""
        if command == Command.W3C_ACTIONS:
            actions = json.loads(json.dumps(params["actions"]))
            for source in actions:
                for action in source["actions"]:
                    origin = action.get("origin")
                    if isinstance(origin, dict):
                        action["origin"] = {"type": "element", "element": {"sharedId": next(iter(origin.values()))}}
            self.command("input.performActions", {"context": self.context, "actions": actions})
        elif command == Command.W3C_CLEAR_ACTIONS:
            self.command("input.releaseActions", {"context": self.context})
        elif command == Command.CLICK_ELEMENT:
            element = WebElement(self, params["id"])
            self.execute_script("arguments[0].scrollIntoView({block: 'nearest', inline: 'nearest'})", element)
            ActionChains(self).move_to_element(element).click().perform()
        else:
            raise WebDriverException(f"{command} is not offered here")
        return {"value": None}

    def set_viewport(self, width, height, scale):
        """The page's viewport in CSS pixels and device pixels to one; None gives back the window's."""
        self.command("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": width, "height": height} if width else None,
            "devicePixelRatio": scale})

    def quit(self):
        try:
            self.command("session.end", {})
        except WebDriverException:
            pass
        self.stop()

    def stop(self):
        if getattr(self, "socket", None):
            self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.display.stop()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """The demo's page at `address` (relative to the server) in a browser (start_browser) that
    the tests share: starting one takes longer than a page does. Leaving it (close) fails on any
    error the page left uncaught (a call WebGL 2 lacks among them)."""

    def __init__(self, driver, server, address="", keep_cache=False):
        self.driver = driver
        self.engine = getattr(driver, "engine", "chromium")
        self.lines, self.severe, self.uncaught = [], [], []
        self.take_entries()  # what an earlier page wrote is not this one's
        self.lines, self.severe, self.uncaught = [], [], []
        server.record_console = self.engine == "webkit"
        if not keep_cache:  # the files the page kept from an earlier visit to this origin
            if self.engine == "chromium":
                driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                                       {"origin": server.url.rstrip("/"), "storageTypes": "cache_storage"})
            else:  # from a page of the origin, without a request the tests would count
                driver.get(server.url + BLANK)
                driver.execute_script("return caches.keys().then((names) => "
                                      "Promise.all(names.map((name) => caches.delete(name))))")
        self.driver.get(server.url + address)

    def close(self):
        """Leaves the page, which ends its program, and gives back any emulated device."""
        self.console()
        self.driver.get("about:blank")
        if self.engine == "chromium":
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
            self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        elif self.engine == "firefox":
            self.driver.set_viewport(None, None, None)
        elif hasattr(self.driver, "natural_size"):
            self.driver.set_window_size(self.driver.natural_size["width"], self.driver.natural_size["height"])
            del self.driver.natural_size
        self.take_entries()
        if self.uncaught:
            raise AssertionError(f"the page left errors uncaught: {self.uncaught}")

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
                self.take_entries()
                thrown = f" (the page left errors uncaught: {self.uncaught})" if self.uncaught else ""
                raise AssertionError(f"timed out after {timeout} s waiting for {what}{thrown}")
            time.sleep(0.1)

    def console(self):
        """Every line the page wrote to the console so far (the program's output included)."""
        self.take_entries()
        return self.lines

    def take_entries(self):
        """The console's entries since the last look, as each engine's driver gives them."""
        if self.engine == "chromium":
            for entry in self.driver.get_log("browser"):
                # A string logged by a script comes as: URL LINE:COLUMN "the text, JSON-quoted".
                match = re.match(r'\S+ \d+:\d+ (".*")$', entry["message"], re.S)
                self.add_line(json.loads(match.group(1)) if match else entry["message"], entry["level"] == "SEVERE",
                              entry.get("source") == "javascript" and "Uncaught" in entry["message"])
        elif self.engine == "firefox":
            for entry in self.driver.take_log():
                self.add_line(entry["text"], entry["level"] == "error", entry["type"] == "javascript")
        else:
            recorded = self.driver.execute_script("return window.orbidaneTestConsole ? "
                                                  "window.orbidaneTestConsole.splice(0) : []")
            for level, text in recorded:
                self.add_line(text, level in ("error", "uncaught"), level == "uncaught")

    def add_line(self, text, severe, uncaught):
        self.lines.append(text)
        if severe:
            self.severe.append(text)
        if uncaught:
            self.uncaught.append(text)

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
        """The element's text as shown, empty while it is hidden (without the line end WebKit gives
        a block's text)."""
        return self.script("const e = document.getElementById(arguments[0]); return e.hidden ? '' : e.innerText",
                           element_id).rstrip("\n")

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
        if self.engine != "chromium":
            raise unittest.SkipTest(f"{self.engine}'s driver has no touch screen here")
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
    pages until Page.close. An engine that cannot give it skips the test, naming what it lacks."""
    engine = getattr(driver, "engine", "chromium")
    if engine == "chromium":
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 1})
        return
    if touch:
        raise unittest.SkipTest(f"{engine}'s driver emulates no touch screen (Chromium's DevTools protocol does)")
    if engine == "firefox":
        driver.set_viewport(width, height, scale)
        return
    if scale != 1:
        raise unittest.SkipTest("WebKitWebDriver sets no device pixel ratio (Chromium's DevTools protocol does)")
    # WebDriver sizes the window: the page's viewport is that less the browser's own frame.
    size = driver.get_window_size()
    driver.__dict__.setdefault("natural_size", size)  # for Page.close
    inner = driver.execute_script("return [innerWidth, innerHeight]")
    driver.set_window_size(width + size["width"] - inner[0], height + size["height"] - inner[1])
    inner = driver.execute_script("return [innerWidth, innerHeight]")
    if inner != [width, height]:
        raise unittest.SkipTest(f"MiniBrowser's window gives a {inner[0]} x {inner[1]} page for {width} x {height} "
                                "(its toolbar keeps it at least 447 px wide)")


# Firefox finds no sound output here (no sound server, no sound card): its AudioContext stays
# "suspended" and resume() never settles, so a run with music waits for its sound for ever.
NO_SOUND_OUTPUT = {"firefox": "Firefox finds no sound output on this machine: its AudioContext never leaves "
                              "'suspended' (resume() never settles)"}


def require_sound_output(test):
    if ENGINE in NO_SOUND_OUTPUT:
        test.skipTest(NO_SOUND_OUTPUT[ENGINE])


def music_off_without_sound_output(page):
    """Unticks the form's Music On where the engine has no sound output (NO_SOUND_OUTPUT), so that
    a run from the form starts there too."""
    if ENGINE in NO_SOUND_OUTPUT:
        page.click("music")


# Firefox under Xvfb rejects requestFullscreen ("Fullscreen request denied", with the click's
# activation): its page never has the focus there (document.hasFocus() is false), even with a
# window manager that gives its window the X focus.
NO_FULLSCREEN = {"firefox": "Firefox under Xvfb denies fullscreen: its page never has the focus there "
                            "(document.hasFocus() is false)"}


def require_fullscreen(test):
    if ENGINE in NO_FULLSCREEN:
        test.skipTest(NO_FULLSCREEN[ENGINE])


# Firefox's page under Xvfb without the focus (as above) matches no :focus-visible, so it draws no
# focus ring and the bar does not stay for one; Enter on a focused button reaches it as a keyup
# alone (seen with a listener on the document).
NO_PAGE_FOCUS = {"firefox": "Firefox under Xvfb never gives its page the focus (document.hasFocus() is false): "
                            "no focus ring shows, and Enter on a button arrives as a keyup alone"}


def require_page_focus(test):
    if ENGINE in NO_PAGE_FOCUS:
        test.skipTest(NO_PAGE_FOCUS[ENGINE])


def require_chromium(test, what):
    """Skips the test in the other engines: what it needs comes through Chromium's DevTools
    protocol only."""
    if ENGINE != "chromium":
        test.skipTest(f"{what} comes through Chromium's DevTools protocol only; {ENGINE}'s driver has none")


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
