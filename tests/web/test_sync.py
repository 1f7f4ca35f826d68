"""The sound the page plays against the frame it shows, heard through a tap on its audio graph
(sound_tap) and found in the soundtrack as the browser decodes it: from an address start after a
click, from the form, after Play again, a pause and a seek."""
import time
import unittest

from selenium.webdriver.common.keys import Keys

import sound_tap
from web_page import ENGINE, Page, Server, require_sound_output, start_browser, wait_for_clock

browser = None
FRAME = 1 / 60
# WebKitGTK's sound output holds about a frame more than the latency it reports: here it reports
# 2.9 ms and the tap hears its sound 20 to 25 ms ahead of the frame on screen in every run, from
# every start alike. A lost sync (a resume or a seek from the wrong place) is seconds off.
UNREPORTED_LATENCY = FRAME if ENGINE == "webkit" else 0.0
SMALL = (160, 90)


def setUpModule():
    global browser
    browser = start_browser()


def tearDownModule():
    browser.quit()


class SoundWithTheFrameTest(unittest.TestCase):
    def open(self, address):
        require_sound_output(self)
        server = Server()
        self.addCleanup(server.stop)
        page = Page(browser, server, address)
        self.addCleanup(page.close)
        sound_tap.install(page)
        return page

    def assert_heard_with_the_frame(self, page, what, looks=5):
        """At a few moments the sound is the track's at the time of the frame on screen, within a
        frame and the output's latency."""
        for _ in range(looks):
            shown, heard, latency = page.wait_for(lambda: (lambda look: look if look[1] is not None else None)(
                sound_tap.look(page)), f"the track's sound {what}", 30)
            self.assertLessEqual(abs(heard - shown), FRAME + latency + UNREPORTED_LATENCY,
                                 f"{what}: sound at {heard:.3f} s, frame at {shown:.3f} s")
            time.sleep(0.15)

    def test_an_address_start_a_pause_and_a_seek_keep_the_sound_with_the_frame(self):
        page = self.open("?size=160x90&start=100")
        page.wait_for(lambda: page.text("gesture"), "the layer asking for a click")
        page.click("gesture")
        wait_for_clock(page, SMALL)
        self.assert_heard_with_the_frame(page, "after the click")

        page.keys(Keys.SPACE)
        page.wait_for(lambda: page.title().endswith(" - paused"), "the pause")
        page.wait_for(lambda: sound_tap.look(page)[1] is None, "silence while paused")
        time.sleep(1)  # a resume that forgot where the pause left the sound would show now
        page.keys(Keys.SPACE)
        page.wait_for(lambda: not page.title().endswith(" - paused"), "the resume")
        self.assert_heard_with_the_frame(page, "after the resume")

        page.keys(Keys.ARROW_RIGHT)
        page.wait_for(lambda: (wait_for_clock(page, SMALL) or 0) > 110, "the seek")
        self.assert_heard_with_the_frame(page, "after a seek")

    def test_a_start_from_the_form_and_play_again_keep_the_sound_with_the_frame(self):
        page = self.open("?scale=0.2")  # the form still comes; the frames draw small
        page.wait_for(lambda: page.text("setup"), "the form")
        page.keys(Keys.ENTER)
        wait_for_clock(page, (800, 450))
        self.assert_heard_with_the_frame(page, "after Start")
        page.keys(Keys.ESCAPE)
        page.wait_for(lambda: page.text("after"), "the end")
        page.click("again")
        wait_for_clock(page, (800, 450))
        self.assert_heard_with_the_frame(page, "after Play again")


if __name__ == "__main__":
    unittest.main()
