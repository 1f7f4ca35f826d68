"""The browser build in the engine ORBIDANE_BROWSER names (web_page.py): the setup form, Enter, the
loading screen, the title clock, Escape, address options, a missing picture, the soundtrack's
decoding, and frames compared with the Linux capture tool's."""
import os
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.keys import Keys

from web_page import Page, Server, music_off_without_sound_output, start_browser, wait_for_clock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "program"))
import capture_tool  # noqa: E402  (the Linux program tests' helpers)

browser = None


def setUpModule():
    global browser
    browser = start_browser()


def tearDownModule():
    browser.quit()


def assert_clock_advances(test, page, size):
    first = wait_for_clock(page, size)
    later = page.wait_for(lambda: (lambda t: t if t and t > first else None)(wait_for_clock(page, size)),
                          "the clock to advance", 60)
    test.assertGreater(later, first)


class FormTest(unittest.TestCase):
    """The page without options: the setup form, then a run started with Enter."""

    def setUp(self):
        self.server = Server()
        self.page = Page(browser, self.server)
        self.page.wait_for(lambda: self.page.text("setup"), "the form")

    def tearDown(self):
        self.page.close()
        self.server.stop()

    def test_form_has_the_dialogs_caption_controls_texts_and_opening_states(self):
        form = self.page.script("""
            const form = document.getElementById('setup');
            return {caption: document.getElementById('caption').textContent,
                    labels: [...form.querySelectorAll('.client label, .client button')].map((e) => e.textContent),
                    options: [...form.querySelectorAll('option')].map((o) => o.textContent),
                    selected: document.getElementById('size').selectedIndex,
                    checked: ['music', 'fullscreen', 'low'].map((id) => document.getElementById(id).checked),
                    defaultButton: form.querySelector('[type=submit]').textContent};""")
        self.assertEqual(form["caption"], "Convexa 2014")
        # The template's order: Music On, (the size list), Fullscreen, Low Quality, the static text,
        # Exit, Start.
        self.assertEqual(form["labels"], ["Music On", "Fullscreen", "Low Quality", "Window Size", "Exit", "Start"])
        self.assertEqual(form["options"], ["800 x 450 ", "1024 x 576", "1280 x 720", "1920 x 1080"])
        self.assertEqual(form["selected"], 0)
        self.assertEqual(form["checked"], [True, False, False])
        self.assertEqual(form["defaultButton"], "Start")

    def test_tab_goes_through_the_controls_in_the_templates_order_then_the_gentle_choice(self):
        self.page.script("document.getElementById('music').focus()")
        order = []
        for _ in range(7):
            order.append(self.page.script("return document.activeElement.id"))
            self.page.keys(Keys.TAB)
        self.assertEqual(order, ["music", "size", "fullscreen", "low", "exit", "start", "gentle"])

    def test_escape_exits_without_starting(self):
        self.page.keys(Keys.ESCAPE)
        self.page.wait_for(lambda: "Exited" in self.page.text("ended"), "the page to say it exited")
        self.assertEqual(self.page.text("setup"), "")
        time.sleep(1)
        self.assertFalse([line for line in self.page.console() if line.startswith("Reading image")])

    def test_enter_starts_the_loading_then_the_clock_runs_until_escape(self):
        width, height = 800, 450
        music_off_without_sound_output(self.page)
        # Enter starts from anywhere on the page: here with Low Quality focused (and left unticked).
        self.page.script("document.getElementById('low').focus()")
        # The bar's fill, sampled between the loading steps: its row is at the bar's middle.
        self.page.script("""
            window.fills = [];
            const canvas = document.getElementById('loading');
            setInterval(() => {
              if (canvas.hidden || canvas.width !== 800) return;
              const row = canvas.getContext('2d').getImageData(0, 252, 800, 1).data;
              let fill = 0;
              for (let x = 0; x < 800; ++x)
                if (row[4 * x] === 200 && row[4 * x + 1] === 200 && row[4 * x + 2] === 200) ++fill;
              if (window.fills[window.fills.length - 1] !== fill) window.fills.push(fill);
            }, 5);""")
        self.page.keys(Keys.ENTER)
        self.page.wait_for(lambda: self.page.text("setup") == "", "the form to close")
        self.page.wait_for_console(r"^Reading image resources/")

        # The bar advances in the loading screen's steps: each fill is a step's, never shrinking.
        first = wait_for_clock(self.page, (width, height))
        fills = self.page.script("return window.fills")
        steps = {max(0, ((s * 40) // 2 + 48) * width // 256 - 150 - 2) for s in range(9)}
        self.assertGreaterEqual(len(fills), 3, fills)
        self.assertTrue(set(fills) <= steps, (fills, sorted(steps)))
        self.assertEqual(fills, sorted(fills))
        self.assertEqual(self.page.script("return document.getElementById('loading').hidden"), True)

        later = self.page.wait_for(lambda: (lambda t: t if t and t > first else None)(
            wait_for_clock(self.page, (width, height))), "the clock to advance")
        self.assertGreater(later, first)

        self.page.keys(Keys.ESCAPE)
        self.page.wait_for(lambda: self.page.text("ended") == "The demo has ended.", "the page to say it ended")
        stopped = self.page.title()
        time.sleep(1.5)
        self.assertEqual(self.page.title(), stopped)
        self.assertEqual(self.page.script("return document.getElementById('screen').hidden"), True)


class OptionsTest(unittest.TestCase):
    """Options in the address, a picture the server lacks, and the soundtrack's decoding."""

    def run_page(self, address, missing=()):
        server = Server(missing)
        self.addCleanup(server.stop)
        page = Page(browser, server, address)
        self.addCleanup(page.close)
        return page

    def test_options_skip_the_form_and_a_bad_value_shows_the_usage(self):
        page = self.run_page("?size=12")
        usage = page.wait_for(lambda: page.text("usage"), "the usage")
        # In the address's own words: no command-line options, no standard error.
        self.assertIn("In the address: size needs WIDTHxHEIGHT", usage)
        for words in ("Usage: this page's address", "size=WxH", "start=T", "no-music"):
            self.assertIn(words, usage)
        for words in ("--", "standard error"):
            self.assertNotIn(words, usage)
        self.assertEqual(page.text("setup"), "")

    def test_a_missing_picture_is_shown_in_the_page_and_the_run_goes_on(self):
        page = self.run_page("?size=320x180&no-music&low", missing={"resources/2a"})
        page.wait_for(lambda: page.text("gesture"), "the warning")
        page.keys("x")
        errors = page.wait_for(lambda: page.text("errors"), "the error in the page")
        # The same answer as on the desktop: the decoder's line, then the file and its fault.
        self.assertIn("PNG image decoder error: '48'", errors)
        self.assertIn("'resources/2a' does not exist.", errors)
        lines = page.console()
        at = lines.index("Reading image resources/2a")
        self.assertEqual(lines[at + 1:at + 3], ["PNG image decoder error: '48'", "'resources/2a' does not exist."])
        assert_clock_advances(self, page, (320, 180))
        self.assertEqual(page.text("errors").count("PNG image decoder error"), 1)

    def test_the_browser_decodes_the_soundtrack_to_its_whole_length(self):
        page = self.run_page("")
        decoded = page.wait_for_console(r"Soundtrack decoded by the browser: (\d+) sample frames .* at (\d+) Hz, "
                                        r"(\d) channels")
        # The generator writes 492.8 s at 44.1 kHz; the Linux decoder yields exactly that too.
        self.assertEqual([int(decoded.group(k)) for k in (1, 2, 3)], [21732480, 44100, 2])


class FrameTest(unittest.TestCase):
    """Frames at exact times (Home, then Right in 10 s steps, while paused) against the capture
    tool's stills at the same time and size.

    SwiftShader (Chromium) and llvmpipe round differently. Measured at 320 x 180, high quality,
    as the mean absolute difference per channel: 0.08 at 70 s, 1.11 at 130 s, 0.16 at 200 s,
    0.03 at 250 s; against the stills 1 s earlier or later the same frames differ by 13 to 41
    (70, 130, 200 s). (The tunnel at 30 s is far noisier, 9.0, and is left out.) Firefox draws
    with llvmpipe as the capture tool does: 0.00 at all five times; WebKitGTK 0.00, 1.04, 0.03,
    0.00 (70, 130, 200, 250 s) and 0.01 at 30 s. One tolerance between serves every engine."""

    TIMES = (70, 130, 200)
    TOLERANCE = 3.0

    def test_frames_match_the_capture_tools_at_the_same_time_and_not_a_second_off(self):
        server = Server()
        self.addCleanup(server.stop)
        page = Page(browser, server, "?size=320x180&no-music")
        self.addCleanup(page.close)
        page.wait_for(lambda: page.text("gesture"), "the warning")
        page.keys("x")
        wait_for_clock(page, capture_tool.SIZE)
        page.keys(Keys.SPACE)
        page.wait_for(lambda: page.title().endswith(" - paused"), "the pause")
        frames = {}
        for t in self.TIMES:
            page.keys(Keys.HOME, *[Keys.ARROW_RIGHT] * (t // 10))
            title = "Orbidane - %02d:%02d:00  (320 x 180) - paused" % (t // 60, t % 60)
            page.wait_for(lambda: page.title() == title, title)
            frames[t] = page.canvas_rows("canvas")

        scratch = tempfile.mkdtemp()
        stills = capture_tool.frames_at(sorted({t + d for t in self.TIMES for d in (-1, 0, 1)}), scratch)
        for t in self.TIMES:
            with self.subTest(t=t):
                self.assertLess(mean_difference(frames[t], stills[t]), self.TOLERANCE)
                for wrong in (t - 1, t + 1):
                    self.assertGreater(mean_difference(frames[t], stills[wrong]), self.TOLERANCE)


def mean_difference(a, b):
    """Mean absolute difference per channel of two frames of the same size."""
    total = sum(abs(x - y) for row_a, row_b in zip(a, b) for pa, pb in zip(row_a, row_b) for x, y in zip(pa, pb))
    return total / (3 * len(a) * len(a[0]))


if __name__ == "__main__":
    unittest.main()
