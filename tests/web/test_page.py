"""The page as a visitor meets it, in the engine ORBIDANE_BROWSER names, with its own autoplay
policy: sound and clock in step from every start, fullscreen, the picture fitted to the window,
the control bar by mouse and by touch, play again and settings, the files' progress and cache, the
message without WebGL 2, the form as a dialog."""
import re
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from web_page import (Page, Server, emulate, music_off_without_sound_output, require_chromium, require_fullscreen,
                      require_sound_output, start_browser, wait_for_clock)

browser = None
SMALL = (160, 90)  # SwiftShader draws it fast enough to watch the clock closely
FRAME = 1 / 60
MB = 1e6


def setUpModule():
    global browser
    browser = start_browser()


def tearDownModule():
    browser.quit()


class PageTest(unittest.TestCase):
    def serve(self, missing=()):
        server = Server(missing)
        self.addCleanup(server.stop)
        return server

    def open(self, address="", server=None, keep_cache=False, driver=None):
        page = Page(driver or browser, server or self.serve(), address, keep_cache)
        self.addCleanup(page.close)
        return page

    def wait_for_files(self, page, timeout=120):
        page.wait_for(lambda: page.script("return document.getElementById('progress').value") ==
                      page.script("return document.getElementById('progress').max") > 1, "every file", timeout)

    def assert_in_step(self, page, what):
        """The page's clock and the sound's position agree within a frame (plus the output's
        latency) at a few moments."""
        for _ in range(5):
            sync = page.sync()
            self.assertIsNotNone(sync["sound"], (what, sync))
            self.assertLessEqual(abs(sync["sound"] - sync["clock"]), FRAME + sync["outputLatency"], (what, sync))
            time.sleep(0.1)

    def past_warning(self, page):
        """The warning before a run that can flash, read and gone past with a key."""
        page.wait_for(lambda: page.text("gesture"), "the warning")
        page.keys("x")

    def wait_for_seconds(self, page, condition, what):
        """The page's clock once it meets the condition."""
        return page.wait_for(lambda: (lambda t: t if t is not None and condition(t) else None)(page.sync()["clock"]),
                             what)


class SoundAndClockTest(PageTest):
    def test_an_address_run_waits_for_a_key_then_clock_and_sound_agree_after_pause_seek_and_home(self):
        require_sound_output(self)
        page = self.open("?size=160x90&start=100")
        page.wait_for(lambda: page.text("begin") == "Click or press a key to start", "the layer asking for a key")
        self.wait_for_files(page)
        # Everything is there, yet nothing runs before the key: no clock, no sound.
        self.assertEqual(page.title(), "Orbidane")
        self.assertIsNone(page.sync()["clock"])
        pressed = time.monotonic()
        page.keys("x")
        first = wait_for_clock(page, SMALL)
        # The clock starts at the start time from the key, not from the page's opening.
        self.assertGreaterEqual(first, 100)
        self.assertLess(first, 100 + time.monotonic() - pressed)
        self.assertEqual(page.sync()["contextState"], "running")
        self.assert_in_step(page, "after the start")

        page.keys(Keys.SPACE)
        page.wait_for(lambda: page.title().endswith(" - paused"), "the pause")
        held = page.sync()
        self.assert_in_step(page, "paused")
        self.assertEqual(page.sync()["clock"], held["clock"])

        page.keys(Keys.SPACE, Keys.ARROW_RIGHT)
        self.wait_for_seconds(page, lambda t: t >= held["clock"] + 10, "the seek")
        self.assert_in_step(page, "after a seek")

        page.keys(Keys.HOME)
        self.wait_for_seconds(page, lambda t: t < 5, "Home")
        self.assert_in_step(page, "after Home")

    def test_without_music_or_flashing_an_address_run_starts_at_once(self):
        page = self.open("?size=160x90&no-music&gentle")
        wait_for_clock(page, SMALL)
        self.assertEqual(page.text("gesture"), "")


class FullscreenTest(PageTest):
    def test_fullscreen_in_the_address_fills_the_screen_from_a_click_with_the_clock_in_the_title(self):
        require_fullscreen(self)
        page = self.open("?fullscreen&size=160x90&no-music")
        page.wait_for(lambda: page.text("gesture"), "the layer asking for a click")
        page.click("gesture")
        page.wait_for(lambda: page.script("return document.fullscreenElement && document.fullscreenElement.id") ==
                      "stage", "fullscreen")
        wait_for_clock(page, SMALL)
        # Headless Chromium's fullscreen window is the screen's width but not all of its height:
        # the stage covers that window, and the picture fills it along one side.
        screen = page.script("return [innerWidth, innerHeight]")
        self.assertEqual(screen[0], page.script("return screen.width"))
        page.wait_for(lambda: page.rect("stage") == [0, 0] + screen, "the stage to cover the screen")
        # The picture alone, as large as the screen allows at its aspect.
        left, top, width, height = page.rect("canvas")
        scale = min(screen[0] / SMALL[0], screen[1] / SMALL[1])
        self.assertAlmostEqual(width, SMALL[0] * scale, delta=1)
        self.assertAlmostEqual(height, SMALL[1] * scale, delta=1)
        self.assertAlmostEqual(left, (screen[0] - width) / 2, delta=1)
        self.assertAlmostEqual(top, (screen[1] - height) / 2, delta=1)
        # The browser leaving fullscreen by itself (its Escape) ends the run as Escape does.
        page.script("document.exitFullscreen()")
        page.wait_for(lambda: page.text("ended") == "The demo has ended.", "the end")

    def test_fullscreen_from_the_form_leaves_no_strip_beside_the_picture(self):
        require_fullscreen(self)
        page = self.open()
        page.wait_for(lambda: page.text("setup"), "the form")
        music_off_without_sound_output(page)
        page.click("fullscreen")
        page.click("start")
        wait_for_clock(page, (800, 450))
        screen = page.script("return [innerWidth, innerHeight]")
        self.assertEqual(page.script("return document.fullscreenElement.id"), "stage")
        width, height = page.rect("canvas")[2:]
        self.assertAlmostEqual(min(screen[0] - width, screen[1] - height), 0, delta=1)
        self.assertAlmostEqual(width / height, 16 / 9, delta=0.01)


class FitTest(PageTest):
    def test_the_picture_fits_small_and_large_windows_keeping_its_aspect_and_follows_a_resize(self):
        page = self.open("?size=160x90&no-music")
        self.past_warning(page)
        wait_for_clock(page, SMALL)
        for width, height in ((400, 300), (1600, 1000), (300, 600)):
            with self.subTest(window=(width, height)):
                emulate(browser, width, height)
                scale = min(width / SMALL[0], height / SMALL[1])
                expected = [(width - SMALL[0] * scale) / 2, (height - SMALL[1] * scale) / 2,
                            SMALL[0] * scale, SMALL[1] * scale]
                page.wait_for(lambda: all(abs(a - b) <= 1 for a, b in zip(page.rect("canvas"), expected)),
                              f"the picture fitted to {width} x {height}: {expected}")
                # The scenes still draw at the chosen size.
                self.assertEqual(page.script("const c = document.getElementById('canvas');"
                                             "return [c.width, c.height]"), list(SMALL))

    def test_size_window_draws_at_the_windows_device_pixels_and_follows_its_resizes(self):
        emulate(browser, 200, 150, scale=2)
        page = self.open("?size=window&no-music&low")
        self.past_warning(page)
        wait_for_clock(page, (400, 300))
        emulate(browser, 240, 160, scale=2)
        wait_for_clock(page, (480, 320))
        self.assertEqual(page.script("const c = document.getElementById('canvas'); return [c.width, c.height]"),
                         [480, 320])
        self.assertEqual(page.rect("canvas"), [0, 0, 240, 160])


class ControlsTest(PageTest):
    def bar_shown(self, page):
        return page.script("const c = document.getElementById('controls');"
                           "return !c.hidden && !c.classList.contains('away')")

    def test_the_control_bar_shows_on_a_mouse_move_hides_again_and_its_buttons_act(self):
        page = self.open("?size=160x90&no-music")
        self.past_warning(page)
        wait_for_clock(page, SMALL)
        page.wait_for(lambda: not self.bar_shown(page), "the bar to hide")
        ActionChains(browser).move_to_element(browser.find_element("id", "canvas")).move_by_offset(5, 5).perform()
        page.wait_for(lambda: self.bar_shown(page), "the bar on a mouse move")
        self.assertIn("Space", page.text("hints"))

        page.click("play-pause")
        page.wait_for(lambda: page.title().endswith(" - paused"), "the pause")
        held = page.sync()["clock"]
        page.click("forward")
        self.wait_for_seconds(page, lambda t: abs(t - (held + 10)) < 0.01, "forward 10 s")
        page.click("back")
        self.wait_for_seconds(page, lambda t: abs(t - held) < 0.01, "back 10 s")
        page.click("play-pause")
        self.wait_for_seconds(page, lambda t: t > held + 0.2, "playing again")
        # The bar's time is the last frame's, in whole seconds.
        minutes, seconds = map(int, page.text("time").split(":"))
        self.assertIn(int(page.sync()["clock"]) - (60 * minutes + seconds), (0, 1))
        # Fullscreen from the bar, and back: the run goes on.
        with self.subTest("fullscreen from the bar"):
            require_fullscreen(self)
            fullscreen = "return document.fullscreenElement && document.fullscreenElement.id"
            page.click("fullscreen-toggle")
            page.wait_for(lambda: page.script(fullscreen) == "stage", "fullscreen from the bar")
            page.click("fullscreen-toggle")
            page.wait_for(lambda: page.script(fullscreen) is None, "fullscreen left from the bar")
        at = page.sync()["clock"]
        self.wait_for_seconds(page, lambda t: t > at + 0.2, "the run going on")
        self.assertEqual(page.text("ended"), "")
        page.wait_for(lambda: not self.bar_shown(page), "the bar to hide again")

    def test_on_a_phone_a_tap_shows_the_bar_and_its_buttons_work_by_touch(self):
        emulate(browser, 390, 844, touch=True, scale=1)
        page = self.open("?size=160x90&no-music")
        self.past_warning(page)
        wait_for_clock(page, SMALL)
        self.assertEqual(page.rect("canvas")[2], 390)
        page.wait_for(lambda: not self.bar_shown(page), "the bar to hide")
        page.tap("canvas")
        page.wait_for(lambda: self.bar_shown(page), "the bar on a tap")
        page.tap("play-pause")
        page.wait_for(lambda: page.title().endswith(" - paused"), "the pause by touch")
        held = page.sync()["clock"]
        page.tap("forward")
        self.wait_for_seconds(page, lambda t: abs(t - (held + 10)) < 0.01, "forward 10 s by touch")


class AfterTheRunTest(PageTest):
    def test_the_end_gives_back_the_title_then_play_again_and_settings_work_without_a_reload(self):
        page = self.open("?size=160x90&no-music")
        self.past_warning(page)
        wait_for_clock(page, SMALL)
        page.keys(Keys.ESCAPE)
        page.wait_for(lambda: page.text("ended") == "The demo has ended.", "the end")
        self.assertEqual(page.title(), "Orbidane")
        self.assertEqual(page.text("again") + page.text("settings"), "Play againSettings")

        page.click("again")
        wait_for_clock(page, SMALL)
        self.assertEqual(page.text("after"), "")
        page.keys(Keys.ESCAPE)
        page.wait_for(lambda: page.text("after"), "the end of the second run")
        self.assertEqual(page.title(), "Orbidane")

        page.click("settings")
        page.wait_for(lambda: page.text("setup"), "the form")
        self.assertEqual(page.script("return document.activeElement.id"), "start")
        music_off_without_sound_output(page)
        page.keys(Keys.ENTER)
        wait_for_clock(page, (800, 450))
        self.assertEqual(page.script("return document.getElementById('stage').hidden"), False)
        # No program's complaint on the way (a second context on one canvas, a stale instance).
        self.assertEqual(page.console_errors(), [])

    def test_play_again_with_music_keeps_sound_and_clock_in_step(self):
        require_sound_output(self)
        page = self.open("?size=160x90&start=200")
        page.wait_for(lambda: page.text("gesture"), "the layer asking for a click")
        page.click("gesture")
        wait_for_clock(page, SMALL)
        self.assert_in_step(page, "the first run")
        page.keys(Keys.ESCAPE)
        page.wait_for(lambda: page.text("after"), "the end")
        page.click("again")
        self.wait_for_seconds(page, lambda t: t >= 200, "the second run's clock")
        self.assert_in_step(page, "the run played again")


class FilesTest(PageTest):
    def bytes_received(self, page):
        return page.script("return document.getElementById('progress').value")

    def test_the_files_come_with_a_progress_bar_stop_on_exit_and_a_second_visit_fetches_none(self):
        require_chromium(self, "a throttled network")
        server = self.serve()
        browser.execute_cdp_cmd("Network.enable", {})
        browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 20, "downloadThroughput": 20e6 / 8, "uploadThroughput": 20e6 / 8})
        page = self.open("", server=server)
        page.wait_for(lambda: page.text("setup"), "the form")
        first = page.wait_for(lambda: self.bytes_received(page) > 0.5 * MB and self.bytes_received(page),
                              "the first bytes")
        page.wait_for(lambda: self.bytes_received(page) > first + 2 * MB, "the bar to advance")
        self.assertRegex(page.text("progress-text"), r"^Fetching the demo's files: \d+\.\d of 39\.\d MB$")
        self.assertTrue(page.text("setup"))  # the form stays usable meanwhile

        page.keys(Keys.ESCAPE)
        page.wait_for(lambda: page.text("ended"), "the exit")
        time.sleep(0.5)  # a request the throttle held back may still reach the server
        stopped = len(server.requests), self.bytes_received(page)
        time.sleep(1.5)
        self.assertEqual((len(server.requests), self.bytes_received(page)), stopped)

        browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        page.click("settings")
        self.wait_for_files(page)

        before = len(server.requests)
        second = self.open("", server=server, keep_cache=True)
        self.wait_for_files(second)
        self.assertEqual([path for path in server.requests[before:] if path.startswith("resources/")], [])
        self.assertTrue([path for path in server.requests[before:] if re.match(r"files\.[0-9a-f]{16}\.txt$", path)])

    def test_files_the_network_refuses_are_told_in_the_page_and_start_tries_again(self):
        require_chromium(self, "a network that refuses some addresses")
        browser.execute_cdp_cmd("Network.enable", {})
        browser.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*/resources/*"]})
        self.addCleanup(browser.execute_cdp_cmd, "Network.setBlockedURLs", {"urls": []})
        page = self.open()
        page.wait_for(lambda: "could not be fetched" in page.text("fetch-failed"), "the failure under the form")
        page.click("start")
        error = page.wait_for(lambda: page.text("errors"), "the failure in the page")
        self.assertIn("The demo's files could not be fetched", error)
        self.assertEqual(page.text("again") + page.text("settings"), "Play againSettings")
        browser.execute_cdp_cmd("Network.setBlockedURLs", {"urls": []})
        page.click("again")
        wait_for_clock(page, (800, 450))
        self.assertEqual(page.text("errors"), "")

    def test_without_webgl2_the_page_says_so_and_fetches_nothing(self):
        driver = start_browser(webgl2=False)
        self.addCleanup(driver.quit)
        server = self.serve()
        page = self.open("", server=server, driver=driver)
        message = page.wait_for(lambda: page.text("unsupported"), "the message")
        self.assertTrue(message.startswith("This demo needs WebGL 2;"), message)
        self.assertEqual(page.text("setup"), "")
        # The page itself only: neither the program nor the file list nor any of the files.
        self.assertEqual([path for path in server.requests
                          if path.endswith(".txt") or path.startswith(("resources/", "orbidane."))], [])
        self.assertTrue([path for path in server.requests if re.match(r"page\.[0-9a-f]{16}\.js$", path)])


class FormDialogTest(PageTest):
    def test_the_form_is_a_dialog_with_labelled_controls_that_keeps_the_focus(self):
        page = self.open()
        page.wait_for(lambda: page.text("setup"), "the form")
        form = page.script("""
            const form = document.getElementById('setup');
            const label = (id) => [...document.getElementById(id).labels].map((l) => l.textContent).join();
            return {role: form.getAttribute('role'), modal: form.getAttribute('aria-modal'),
                    name: document.getElementById(form.getAttribute('aria-labelledby')).textContent,
                    labels: ['music', 'fullscreen', 'low', 'size'].map(label)};""")
        self.assertEqual(form, {"role": "dialog", "modal": "true", "name": "Convexa 2014",
                                "labels": ["Music On", "Fullscreen", "Low Quality", "Window Size"]})
        self.assertEqual(page.script("return document.activeElement.id"), "start")
        page.keys(Keys.TAB, Keys.TAB)
        self.assertEqual(page.script("return document.activeElement.id"), "music")
        ActionChains(browser).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.assertEqual(page.script("return document.activeElement.id"), "gentle")

    def test_the_page_has_a_title_icon_description_and_version_and_no_console_errors(self):
        page = self.open()
        self.wait_for_files(page)
        page.wait_for_console(r"^Soundtrack decoded")
        facts = page.script("""
            const icon = document.querySelector('link[rel=icon]');
            return fetch(icon.href).then((r) => r.blob()).then((blob) => ({
              title: document.title, icon: blob.type, iconBytes: blob.size,
              description: document.querySelector('meta[name=description]').content,
              summary: document.querySelector('header p').textContent,
              version: document.getElementById('version').textContent}));""")
        self.assertEqual(facts["title"], "Orbidane")
        self.assertEqual(facts["icon"], "image/png")
        self.assertGreater(facts["iconBytes"], 100)
        self.assertIn("audiovisual demo", facts["description"])
        self.assertIn("audiovisual demo", facts["summary"])
        self.assertRegex(facts["version"], r"^\d+\.\d+\.\d+$")
        self.assertEqual(page.console_errors(), [])


if __name__ == "__main__":
    unittest.main()
