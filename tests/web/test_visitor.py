"""The page for every visitor: a failed download said until the visitor acts, the warning before
every run that can flash, the keyboard (every control reachable, its focus visible, Space and Enter
on the focused button), axe-core's findings, a phone's screen in both orientations, and the seek
bar by mouse, keyboard and touch with the frame of the time it went to."""
import os
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from test_web import mean_difference
from web_page import (ENGINE, NO_PAGE_FOCUS, NO_SOUND_OUTPUT, Page, Server, emulate, require_chromium,
                      require_page_focus, require_sound_output, start_browser, wait_for_clock)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "program"))
import capture_tool  # noqa: E402  (the Linux program tests' helpers)

AXE = os.environ.get("ORBIDANE_AXE", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                  "axe", "node_modules", "axe-core", "axe.min.js"))
SMALL = (160, 90)
driver = None


def setUpModule():
    global driver
    driver = start_browser()


def tearDownModule():
    driver.quit()


class VisitorTest(unittest.TestCase):
    def serve(self):
        server = Server()
        self.addCleanup(server.stop)
        return server

    def open(self, address="", server=None):
        page = Page(driver, server or self.serve(), address)
        self.addCleanup(page.close)
        return page

    def open_form(self, address=""):
        page = self.open(address)
        page.wait_for(lambda: page.text("setup"), "the form")
        return page

    def begin(self, page):
        """Past the warning with a key, as a visitor reads it and goes on."""
        page.wait_for(lambda: page.text("gesture"), "the warning")
        page.keys("x")

    def viewport(self, width, height, touch=False):
        emulate(driver, width, height, touch=touch)

    def focused(self, page):
        return page.script("return document.activeElement.id")

    def bar_shown(self, page):
        return page.script("const c = document.getElementById('controls');"
                           "return !c.hidden && !c.classList.contains('away')")

    def clock(self, page):
        return page.script("return orbidanePage.sync().clock")


class FailureTest(VisitorTest):
    def test_a_download_cut_short_keeps_its_message_and_where_it_stopped_until_start_tries_again(self):
        server = self.serve()
        handler = server.httpd.RequestHandlerClass

        class CutShort(handler):
            """The soundtrack's connection dies halfway, as a stopped server's does."""

            def copyfile(self, source, output):
                if self.path.startswith("/resources/m?"):
                    output.write(source.read(os.fstat(source.fileno()).st_size // 2))
                    self.close_connection = True
                    return
                super().copyfile(source, output)

        server.httpd.RequestHandlerClass = CutShort
        page = self.open("", server=server)
        page.wait_for(lambda: page.text("setup"), "the form")
        failed = page.wait_for(lambda: page.text("fetch-failed"), "the failure under the form")
        self.assertRegex(failed, r"^The demo's files could not be fetched \(.+\); Start tries again\.$")
        stopped = page.text("progress-text")
        self.assertRegex(stopped, r"^Stopped at \d+\.\d of 39\.\d MB\.$")
        bar = page.script("const p = document.getElementById('progress'); return [p.value, p.max]")
        self.assertLess(bar[0], bar[1])
        time.sleep(2)  # the other files' downloads were stopped: nothing writes over the message
        self.assertEqual((page.text("fetch-failed"), page.text("progress-text")), (failed, stopped))
        self.assertEqual(page.script("const p = document.getElementById('progress'); return [p.value, p.max]"), bar)

        # Start tries again; failing again, the page says so and names its own button.
        page.click("start")
        error = page.wait_for(lambda: page.text("errors"), "the failure in the page")
        self.assertRegex(error, r"could not be fetched \(.+\); Play again tries again\.$")
        self.assertEqual(self.focused(page), "again")
        server.httpd.RequestHandlerClass = handler
        if ENGINE in NO_PAGE_FOCUS:  # Enter on a button does not reach that page (NO_PAGE_FOCUS)
            page.click("again")
        else:
            page.keys(Keys.ENTER)
        wait_for_clock(page, (800, 450))
        self.assertEqual(page.text("errors"), "")


    def test_without_a_sound_output_a_run_with_music_goes_on_silent_and_says_so(self):
        if ENGINE not in NO_SOUND_OUTPUT:
            self.skipTest(f"{ENGINE} has a sound output here: its runs with music play it")
        silent = "The browser's sound output did not start: the demo plays without sound."
        for address, size in (("?scale=0.2", (800, 450)), ("?size=160x90&start=100", SMALL)):
            with self.subTest(address=address):
                if size == SMALL:
                    page = self.open(address)
                    self.begin(page)
                else:
                    page = self.open_form(address)
                    page.keys(Keys.ENTER)  # Start with Music On, as the form opens
                start = wait_for_clock(page, size)
                self.assertEqual(page.text("silent"), silent)
                page.wait_for(lambda: (wait_for_clock(page, size) or 0) > start + 1, "the clock going on")
                self.assertEqual(page.text("silent"), silent)


class WarningTest(VisitorTest):
    def test_every_address_run_that_can_flash_shows_the_warning_first(self):
        for address in ("?size=160x90&no-music", "?size=160x90&start=100", "?benchmark&size=160x90"):
            with self.subTest(address=address):
                page = self.open(address)
                layer = page.wait_for(lambda: page.text("gesture"), "the warning")
                self.assertIn("may trigger seizures", layer)
                self.assertEqual(page.text("begin-gentle"), "Start with the gentle picture (no flashing)")
                time.sleep(1)
                # Nothing draws behind it: the canvas gets the run's size only when the run starts.
                size = "const c = document.getElementById('canvas'); return [c.width, c.height]"
                self.assertNotEqual(page.script(size), list(SMALL))
                page.click("begin")
                page.wait_for(lambda: page.script(size) == list(SMALL), "the presentation")

    def test_gentle_runs_without_the_warning_and_the_gentle_button_starts_one(self):
        # With music the browser still wants its click, but there is nothing to warn of.
        page = self.open("?size=160x90&gentle")
        self.assertEqual(page.wait_for(lambda: page.text("gesture"), "the layer"), "Click or press a key to start")
        # The gentle button on the warning, by keyboard: Tab reaches it, Enter presses it.
        require_page_focus(self)
        page = self.open("?size=160x90&no-music")
        page.wait_for(lambda: page.text("gesture"), "the warning")
        self.assertEqual(self.focused(page), "begin")
        page.keys(Keys.TAB)
        self.assertEqual((self.focused(page), page.title()), ("begin-gentle", "Orbidane"))
        page.keys(Keys.ENTER)
        wait_for_clock(page, SMALL)
        # Play again repeats the gentle choice without asking again.
        page.keys(Keys.ESCAPE)
        page.wait_for(lambda: page.text("after"), "the end")
        page.click("again")
        wait_for_clock(page, SMALL)
        self.assertEqual(page.text("gesture"), "")

    def test_gentle_and_stretch_open_the_form_as_on_the_command_line_and_help_lists_them(self):
        page = self.open_form("?gentle")
        self.assertTrue(page.script("return document.getElementById('gentle').checked"))
        self.assertEqual([label.strip() for label in page.script(
            "return [...document.getElementById('gentle').labels].map((l) => l.textContent)")],
            ["Gentle picture: every change too slow to flash"])
        page = self.open_form("?stretch=edge")
        self.assertFalse(page.script("return document.getElementById('gentle').checked"))
        page = self.open("?stretch=sharp")
        usage = page.wait_for(lambda: page.text("usage"), "the usage")
        self.assertIn("In the address: stretch needs edge or linear, not 'sharp'", usage)
        self.assertEqual(page.text("setup"), "")
        page = self.open("?help")
        usage = page.wait_for(lambda: page.text("usage"), "the usage")
        for line in ("  gentle        hold every part of the picture", "  stretch=S     how a frame drawn below"):
            self.assertIn(line, usage)


    def test_a_browser_asking_for_less_motion_opens_the_form_with_the_gentle_picture(self):
        require_chromium(self, "Emulated media features")
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        self.addCleanup(driver.execute_cdp_cmd, "Emulation.setEmulatedMedia", {"features": []})
        page = self.open_form()
        self.assertTrue(page.script("return document.getElementById('gentle').checked"))


class KeyboardTest(VisitorTest):
    def test_every_form_control_is_reached_by_tab_with_its_focus_visible(self):
        require_page_focus(self)
        page = self.open_form()
        seen = []
        for _ in range(7):
            page.keys(Keys.TAB)
            seen.append(page.script("""
                const e = document.activeElement, style = getComputedStyle(e);
                return [e.id, style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2];"""))
        # From Start, where the form opens, round to it again.
        self.assertEqual(seen, [[id, True] for id in ("gentle", "music", "size", "fullscreen", "low", "exit", "start")])
        page.keys(Keys.ESCAPE)
        page.wait_for(lambda: page.text("ended"), "the exit")
        self.assertEqual(self.focused(page), "settings")

    def test_in_play_tab_shows_the_bar_and_space_and_enter_press_the_focused_button(self):
        require_page_focus(self)
        page = self.open("?size=160x90&no-music")
        self.begin(page)
        wait_for_clock(page, SMALL)
        page.keys(Keys.SPACE)
        page.wait_for(lambda: page.title().endswith(" - paused"), "the pause")
        page.wait_for(lambda: not self.bar_shown(page), "the bar to hide")
        page.keys(Keys.TAB)
        self.assertEqual(self.focused(page), "seek")
        page.wait_for(lambda: self.bar_shown(page), "the bar with the focus in it")
        page.keys(Keys.TAB, Keys.TAB, Keys.TAB)
        self.assertEqual(self.focused(page), "forward")
        held = self.clock(page)
        page.keys(Keys.SPACE)
        page.wait_for(lambda: abs(self.clock(page) - (held + 10)) < 0.01, "Space on +10 s")
        page.keys(Keys.ENTER)
        page.wait_for(lambda: abs(self.clock(page) - (held + 20)) < 0.01, "Enter on +10 s")
        self.assertTrue(page.title().endswith(" - paused"))  # neither key paused or resumed
        time.sleep(3.5)  # longer than the bar stays after a mouse move
        self.assertTrue(self.bar_shown(page))
        # The bar's End button ends the run; the focus goes to Play again.
        page.keys(Keys.TAB, Keys.TAB)
        self.assertEqual(self.focused(page), "end")
        page.keys(Keys.ENTER)
        page.wait_for(lambda: page.text("ended") == "The demo has ended.", "the end")
        self.assertEqual(self.focused(page), "again")


class AxeTest(VisitorTest):
    def findings(self, page):
        """axe-core's serious and critical violations on the page as it is now."""
        with open(AXE) as axe:
            page.script(axe.read())
        return page.script("""
            return axe.run(document).then((result) => result.violations
              .filter((v) => v.impact === 'serious' || v.impact === 'critical')
              .map((v) => [v.id, v.nodes.map((n) => n.target.join(' '))]));""")

    def test_axe_finds_nothing_serious_on_the_form_the_warning_the_playing_page_and_the_end(self):
        page = self.open_form()
        self.assertEqual(self.findings(page), [], "the form")
        page = self.open("?size=160x90&no-music")
        page.wait_for(lambda: page.text("gesture"), "the warning")
        self.assertEqual(self.findings(page), [], "the warning")
        page.keys("x")
        wait_for_clock(page, SMALL)
        page.keys(Keys.TAB)  # the bar shown, with the focus in it
        page.wait_for(lambda: self.bar_shown(page), "the bar")
        self.assertEqual(self.findings(page), [], "the playing page")
        page.keys(Keys.ESCAPE)
        page.wait_for(lambda: page.text("ended"), "the end")
        self.assertEqual(self.findings(page), [], "the end")


def overlap(a, b):
    """Whether two boxes (left, top, width, height) share any area."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


class PhoneTest(VisitorTest):
    TARGETS = ("music", "fullscreen", "low", "gentle")  # check boxes: their labels are the targets

    def test_the_form_is_readable_with_finger_sized_targets_and_nothing_overlaps(self):
        for width, height in ((390, 844), (844, 390), (667, 375), (568, 320)):
            with self.subTest(viewport=(width, height)):
                self.viewport(width, height, touch=True)
                page = self.open_form()
                boxes = page.script("""
                    const box = (e) => { const r = e.getBoundingClientRect();
                                         return [r.left + scrollX, r.top + scrollY, r.width, r.height]; };
                    const target = (id) => { const e = document.getElementById(id);
                                             return e.type === 'checkbox' ? e.labels[0] : e; };
                    return {targets: ['music', 'fullscreen', 'low', 'gentle', 'size', 'exit', 'start']
                              .map((id) => [id, box(target(id))]),
                            parts: ['header', '#setup', '#fetching'].map((s) => box(document.querySelector(s))),
                            font: parseFloat(getComputedStyle(document.getElementById('start')).fontSize),
                            wide: document.documentElement.scrollWidth};""")
                for name, (left, top, w, h) in boxes["targets"]:
                    self.assertGreaterEqual(min(w, h), 44, name)
                    self.assertGreaterEqual(left, 0, name)
                    self.assertLessEqual(left + w, width, name)
                self.assertGreaterEqual(boxes["font"], 16)
                self.assertLessEqual(boxes["wide"], width)
                header, form, fetching = boxes["parts"]
                for a, b, what in ((header, form, "header and form"), (form, fetching, "form and progress"),
                                   (header, fetching, "header and progress")):
                    self.assertFalse(overlap(a, b), (what, a, b))

    def test_on_a_phone_the_start_says_tap_and_the_bar_ends_a_run_by_touch(self):
        self.viewport(390, 844, touch=True)
        page = self.open("?size=160x90&no-music")
        self.assertEqual(page.wait_for(lambda: page.text("begin"), "the layer"), "Tap to start")
        page.tap("begin")
        wait_for_clock(page, SMALL)
        page.tap("canvas")
        page.wait_for(lambda: self.bar_shown(page), "the bar on a tap")
        buttons = page.script("return [...document.querySelectorAll('#controls button, #seek')]"
                              ".filter((e) => e.offsetParent).map((e) => { const r = e.getBoundingClientRect();"
                              "return [e.id, [r.left, r.top, r.width, r.height]]; })")
        for name, box in buttons:
            self.assertGreaterEqual(min(box[2:]), 44, name)
            self.assertLessEqual(box[0] + box[2], 390, name)
        for k, (name, box) in enumerate(buttons):
            for other, box2 in buttons[k + 1:]:
                self.assertFalse(overlap(box, box2), (name, other))
        page.tap("end")
        page.wait_for(lambda: page.text("ended") == "The demo has ended.", "the end by touch")


class SeekBarTest(VisitorTest):
    SIZE = capture_tool.SIZE

    def seek_value(self, page):
        return page.script("return Number(document.getElementById('seek').value)")

    def test_the_seek_bar_by_mouse_shows_the_frame_of_that_time_and_the_scenes_are_marked(self):
        page = self.open("?size=%dx%d&no-music" % self.SIZE)
        self.begin(page)
        wait_for_clock(page, self.SIZE)
        page.keys(Keys.SPACE)
        page.wait_for(lambda: page.title().endswith(" - paused"), "the pause")
        # The nine scenes' windows along the bar, from the timeline's table: 18 s is the second's start.
        marks = page.script("return [...document.querySelectorAll('#scene-marks span')]"
                            ".map((e) => e.getBoundingClientRect().width)")
        self.assertEqual(len(marks), 9)
        self.assertAlmostEqual(marks[0] / sum(marks), 18 / 500, delta=0.002)
        # A drag from the start to about 130 s, the thumb held on the way.
        page.script("document.getElementById('controls').classList.remove('away')")
        left, top, width, height = page.rect("seek")
        thumb = 16
        at = lambda t: left + thumb / 2 + (width - thumb) * t / 500  # noqa: E731
        ActionChains(driver).move_by_offset(0, 0).perform()
        actions = ActionChains(driver)
        actions.move_to_element_with_offset(driver.find_element("id", "seek"), int(at(0) - left - width / 2), 0)
        actions.click_and_hold().move_by_offset(int(at(60) - at(0)), 0).move_by_offset(int(at(130) - at(60)), 0)
        actions.release().perform()
        t = self.seek_value(page)
        self.assertAlmostEqual(t, 130, delta=2)
        # The mouse, still there, is told the time and the scene it points at: 115 to 149 s is the fourth.
        self.assertRegex(page.text("seek-hover"), r"^02:[01]\d \u00b7 Scene 4$")
        # The title's third field counts sixtieths modulo 100: a whole second t shows 60 t mod 100.
        title = "Orbidane - %02d:%02d:%02d  (%d x %d) - paused" % (t // 60, t % 60, 60 * t % 100, *self.SIZE)
        page.wait_for(lambda: page.title() == title, title)
        frame = page.canvas_rows("canvas")
        stills = capture_tool.frames_at([t - 1, t, t + 1], tempfile.mkdtemp())
        difference = {d: mean_difference(frame, stills[t + d]) for d in (-1, 0, 1)}
        self.assertLess(difference[0], 3.0, difference)
        self.assertGreater(min(difference[-1], difference[1]), 3.0, difference)

    def test_the_seek_bar_is_a_slider_for_the_keyboard_and_the_sound_follows(self):
        require_sound_output(self)
        page = self.open("?size=160x90&start=100")
        self.begin(page)
        wait_for_clock(page, SMALL)
        page.keys(Keys.TAB)
        self.assertEqual(page.script("const e = document.activeElement;"
                                     "return [e.id, e.type, e.getAttribute('aria-label')]"),
                         ["seek", "range", "Demo time"])
        start = self.clock(page)
        page.keys(Keys.PAGE_DOWN)  # the next scene: the fourth's window opens at 115 s
        page.wait_for(lambda: 115 <= self.clock(page) < 117, "the next scene's start")
        self.assertRegex(page.script("return document.activeElement.getAttribute('aria-valuetext')"),
                         r"^01:5\d of 08:20, scene 4 of 9$")
        page.keys(Keys.ARROW_LEFT)
        page.wait_for(lambda: 110 <= self.clock(page) < 112, "5 s back")
        self.assertGreater(self.clock(page), start)  # the arrow was the bar's, not the demo's 10 s
        for _ in range(5):
            sync = page.sync()
            self.assertLessEqual(abs(sync["sound"] - sync["clock"]), 1 / 60 + sync["outputLatency"], sync)
            time.sleep(0.1)

    def test_the_seek_bar_follows_a_finger(self):
        require_chromium(self, "Touch input")
        self.viewport(390, 844, touch=True)
        page = self.open("?size=160x90&no-music")
        page.tap("begin")
        wait_for_clock(page, SMALL)
        page.tap("canvas")
        page.wait_for(lambda: self.bar_shown(page), "the bar on a tap")
        left, top, width, height = page.rect("seek")
        y = top + height / 2
        touch = lambda kind, x: driver.execute_cdp_cmd("Input.dispatchTouchEvent", {  # noqa: E731
            "type": kind, "touchPoints": [{"x": x, "y": y}] if kind != "touchEnd" else []})
        touch("touchStart", left + 10)
        for x in range(int(left + 10), int(left + width * 0.8), 20):
            touch("touchMove", x)
        touch("touchEnd", 0)
        page.wait_for(lambda: self.clock(page) > 350, "the run at about 0.8 of the timeline")


if __name__ == "__main__":
    unittest.main()
