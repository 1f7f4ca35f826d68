"""Figures of the page in headless Chromium (SwiftShader), printed, not asserted: page open to
form, Start to first frame with the files fetched while the form was open (320 x 180, 800 x 450,
and size=window in a 1280 x 720 window), the requests and bytes of a second visit, page open until
the files are in at 20 Mbit/s, and the sound heard (a tap on the page's audio graph, sound_tap)
less the demo time of the frame on screen for each way of starting. Optionally screenshots at
phone and laptop sizes.

    ORBIDANE_WEB=build-web /usr/bin/python3 tests/web/measure_page.py [SCREENSHOT_FOLDER]
"""
import os
import statistics
import sys
import time

from selenium.webdriver.common.keys import Keys

import sound_tap
from web_page import Page, Server, emulate, start_chromium, wait_for_clock

ROUNDS = 3


def mark(page, name):
    """The performance mark's time after the page's opening, seconds."""
    return page.script("const m = performance.getEntriesByName(arguments[0]);"
                       "return m.length ? m[0].startTime / 1000 : null", name)


def wait_for_mark(page, name, timeout=180):
    return page.wait_for(lambda: mark(page, name), name, timeout)


def files_in(page):
    page.wait_for(lambda: mark(page, "orbidane-files"), "the files", 180)
    page.wait_for_console(r"^Soundtrack decoded", 120)


def offset(page):
    """The sound heard less the time of the frame on screen, milliseconds: the median of ten looks."""
    looks = []
    while len(looks) < 10:
        shown, heard, _ = sound_tap.look(page)
        if shown is not None and heard is not None:
            looks.append(1000 * (heard - shown))
        time.sleep(0.1)
    return statistics.median(looks)


def tapped(page):
    sound_tap.install(page)
    return page


def main():
    shots = sys.argv[1] if len(sys.argv) > 1 else None
    driver = start_chromium()
    server = Server()
    figures = {}

    def page_at(address, keep_cache=False):
        return Page(driver, server, address, keep_cache)

    # Page open to the form, cold (no cache).
    opened = []
    for _ in range(ROUNDS):
        page = page_at("")
        opened.append(wait_for_mark(page, "orbidane-form"))
        page.close()
    figures["page open to form (s)"] = statistics.median(opened)

    # Start to the first frame with the files in (Enter at 800 x 450, a key at 320 x 180).
    first = {"800x450": [], "320x180": [], "size=window 1280x720": []}
    offsets = {"form (Enter)": [], "address + key": [], "address + click": [], "play again (click)": []}
    for _ in range(ROUNDS):
        page = tapped(page_at("", keep_cache=True))
        files_in(page)
        page.keys(Keys.ENTER)
        wait_for_clock(page, (800, 450))
        first["800x450"].append(mark(page, "orbidane-first-frame") - mark(page, "orbidane-start"))
        offsets["form (Enter)"].append(offset(page))
        page.close()

        page = tapped(page_at("?size=320x180&start=120", keep_cache=True))
        files_in(page)
        page.keys("x")
        wait_for_clock(page, (320, 180))
        first["320x180"].append(mark(page, "orbidane-first-frame") - mark(page, "orbidane-start"))
        offsets["address + key"].append(offset(page))
        page.keys(Keys.ESCAPE)
        page.wait_for(lambda: page.text("after"), "the end")
        page.click("again")
        page.wait_for(lambda: (page.sync()["clock"] or 0) >= 120, "the second run")
        offsets["play again (click)"].append(offset(page))
        page.close()

        page = tapped(page_at("?size=320x180&start=200", keep_cache=True))
        page.wait_for(lambda: page.text("gesture"), "the layer")
        page.click("gesture")
        page.wait_for(lambda: (page.sync()["clock"] or 0) >= 200, "the run")
        offsets["address + click"].append(offset(page))
        page.close()

        emulate(driver, 1280, 720)
        page = page_at("?size=window", keep_cache=True)
        files_in(page)
        page.keys("x")
        wait_for_clock(page, (1280, 720))
        first["size=window 1280x720"].append(mark(page, "orbidane-first-frame") - mark(page, "orbidane-start"))
        page.close()
    for size, times in first.items():
        figures[f"Start to first frame at {size}, files in (s)"] = statistics.median(times)
    for way, values in offsets.items():
        figures[f"sound - frame shown, {way} (ms)"] = statistics.median(values)

    # A second visit: the requests that went to the network and their bytes (headers included), as
    # the browser counts them (a file from its HTTP cache counts 0; one revalidated, its headers).
    page = page_at("", keep_cache=True)
    files_in(page)
    sent = page.script("return performance.getEntriesByType('navigation').concat("
                       "performance.getEntriesByType('resource')).map((e) => e.transferSize).filter((b) => b > 0)")
    page.close()
    figures["second visit: requests to the network"] = len(sent)
    figures["second visit: bytes over the network"] = sum(sent)

    # At 20 Mbit/s, cold: page open until the files are in (when Start's loading can begin).
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": 20, "downloadThroughput": 20e6 / 8, "uploadThroughput": 20e6 / 8})
    cold = Server()  # an origin the browser's HTTP cache has not seen
    page = Page(driver, cold, "")
    figures["20 Mbit/s: page open to form (s)"] = wait_for_mark(page, "orbidane-form")
    figures["20 Mbit/s: page open to every file in (s)"] = wait_for_mark(page, "orbidane-files", 300)
    page.close()
    cold.stop()

    for name, value in figures.items():
        print(f"{name:55s} {value:8.3f}")

    if shots:
        for label, (width, height, touch) in {"phone": (390, 844, True), "laptop": (1366, 768, False)}.items():
            def device_page(address):
                emulate(driver, width, height, touch=touch)
                return page_at(address, keep_cache=True)
            page = device_page("")
            files_in(page)
            driver.save_screenshot(os.path.join(shots, f"{label}-form.png"))
            page.close()
            page = device_page("?size=320x180&start=130&no-music")
            wait_for_clock(page, (320, 180))
            if touch:
                page.tap("canvas")
            else:
                page.script("document.getElementById('stage').dispatchEvent("
                            "new PointerEvent('pointermove', {pointerType: 'mouse', bubbles: true}))")
            time.sleep(0.5)
            driver.save_screenshot(os.path.join(shots, f"{label}-playing.png"))
            page.keys(Keys.ESCAPE)
            page.wait_for(lambda: page.text("after"), "the end")
            driver.save_screenshot(os.path.join(shots, f"{label}-ended.png"))
            page.close()
            page = device_page("?size=12")
            page.wait_for(lambda: page.text("usage"), "the usage")
            driver.save_screenshot(os.path.join(shots, f"{label}-usage.png"))
            page.close()
    driver.quit()
    server.stop()


if __name__ == "__main__":
    main()
