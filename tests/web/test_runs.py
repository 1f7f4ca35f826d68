"""Runs of the page judged by what they show and fetch: the gentle picture's frames at steady
times (a clock the test steps) under the flash check, the options that keep the form, the cache
taking a changed file, Play again without a request, and page files named by their content so
that two builds share no address with different content."""
import base64
import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from selenium.webdriver.common.keys import Keys

from web_page import SITE, Page, Server, start_browser, wait_for_clock

browser = None
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FLASHCHECK = os.path.join(os.path.dirname(os.environ["ORBIDANE_CAPTURE"]), "orbidane-flashcheck")
VERSIONED = re.compile(r"^([^.]+)\.([0-9a-f]{16})(\..+)$")


def setUpModule():
    global browser
    browser = start_browser()


def tearDownModule():
    browser.quit()


class PageTest(unittest.TestCase):
    def serve(self, folder=SITE):
        server = Server(folder=folder)
        self.addCleanup(server.stop)
        return server

    def open(self, address="", server=None, keep_cache=False):
        page = Page(browser, server or self.serve(), address, keep_cache)
        self.addCleanup(page.close)
        return page

    def past_warning(self, page):
        """The warning before a run that can flash, read and gone past with a key."""
        page.wait_for(lambda: page.text("gesture"), "the warning")
        page.keys("x")


# The program's clock is the page's performance.now(): held, then moved on by a step a frame (the
# first step `ahead` milliseconds more), it gives frames at steady demo times whatever the
# renderer's speed. Each frame's RGB is read from the canvas, at `width` x `height`, once the
# title shows its time.
STEPPED_FRAMES = """
  const [count, stepMilliseconds, ahead, width, height, done] = arguments;
  const real = performance.now.bind(performance);
  let now = real() + ahead;
  performance.now = () => now;
  const canvas = document.getElementById('canvas');
  const copy = document.createElement('canvas');
  copy.width = width;
  copy.height = height;
  const context = copy.getContext('2d');
  const rgb = [];
  const title = () => document.querySelector('title').textContent;
  let shown = title();
  const next = (left) => {
    if (!left) {
      let text = '';
      for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.slice(i, i + 0x8000));
      done(btoa(text));
      return;
    }
    now += stepMilliseconds;
    const wait = () => {
      if (title() === shown) {
        requestAnimationFrame(wait);
        return;
      }
      shown = title();
      context.drawImage(canvas, 0, 0, width, height);
      const rgba = context.getImageData(0, 0, copy.width, copy.height).data;
      for (let i = 0; i < rgba.length; i += 4) rgb.push(rgba[i], rgba[i + 1], rgba[i + 2]);
      next(left - 1);
    };
    requestAnimationFrame(wait);
  };
  next(count);
"""


class GentleTest(PageTest):
    SIZE = (64, 36)
    FORM_SIZE = (800, 450)  # the form's first size, drawn at a tenth (scale=0.1) and read at that
    FPS = 20
    FRAMES = 50  # 2.5 s from 15.5 s: the end of the opening scene flashes over the whole field
    FROM = 15.5

    def frames(self, page, drawn, read):
        """The run's frames from FROM on, read at `read`, once its clock shows at `drawn`."""
        start = wait_for_clock(page, drawn)
        encoded = browser.execute_async_script(STEPPED_FRAMES, self.FRAMES, 1000 // self.FPS,
                                               1000 * max(0.0, self.FROM - start), *read)
        page.close()
        return base64.b64decode(encoded)

    def from_address(self, address, warned):
        page = self.open(address)
        if warned:
            self.past_warning(page)
        return self.frames(page, self.SIZE, self.SIZE)

    def from_form(self, gentle):
        page = self.open("?scale=0.1")
        page.wait_for(lambda: page.text("setup"), "the form")
        page.click("music")  # the sound plays no part here
        if gentle:
            page.click("gentle")
        page.click("start")
        read = tuple(side // 10 for side in self.FORM_SIZE)
        return self.frames(page, self.FORM_SIZE, read), read

    def flash_check(self, frames, size):
        return subprocess.run([FLASHCHECK, "--size", "%dx%d" % size, "--fps", str(self.FPS)], input=frames,
                              capture_output=True, timeout=60)

    def assert_gentle(self, plain, gentle, size):
        self.assertEqual(len(gentle), len(plain))
        # The same range flashes without it, and passes with it.
        self.assertEqual(self.flash_check(plain, size).returncode, 1, "the range without gentle flashes")
        result = self.flash_check(gentle, size)
        self.assertEqual(result.returncode, 0, result.stdout.decode())
        # The gentle picture is the scene's, held: as bright on the whole as without it, not black.
        plain_level, gentle_level = (sum(frames) / len(frames) for frames in (plain, gentle))
        self.assertGreater(gentle_level, 0.5 * plain_level, (gentle_level, plain_level))
        self.assertLess(gentle_level, 1.5 * plain_level, (gentle_level, plain_level))

    def test_gentle_draws_the_picture_held_below_the_flash_thresholds(self):
        address = "?size=%dx%d&no-music&start=%s" % (*self.SIZE, self.FROM)
        plain = self.from_address(address, warned=True)
        self.assert_gentle(plain, self.from_address(address + "&gentle", warned=False), self.SIZE)

    def test_the_forms_gentle_choice_draws_the_gentle_picture(self):
        (plain, size), (gentle, _) = self.from_form(gentle=False), self.from_form(gentle=True)
        self.assert_gentle(plain, gentle, size)


class FormOptionsTest(PageTest):
    def test_options_that_ask_for_a_report_or_a_way_of_drawing_keep_the_form(self):
        server = self.serve()
        for address in ("?gentle", "?scale=0.5", "?scale=auto", "?load-times", "?gentle&load-times"):
            with self.subTest(address=address):
                page = Page(browser, server, address, keep_cache=True)
                page.wait_for(lambda: page.text("setup"), "the form")
                self.assertEqual(page.text("gesture"), "")
                page.close()


def plain_copy(folder, into):
    """The browser's folder with its page files under their plain names again (page.js), as the
    build has them before it names them by their content."""
    shutil.copytree(folder, into, symlinks=True, ignore=shutil.ignore_patterns("resources"))
    os.symlink(os.path.abspath(os.path.join(folder, "resources")), os.path.join(into, "resources"))
    renames = {}
    for name in os.listdir(into):
        match = VERSIONED.match(name)
        if match:
            renames[name] = match.group(1) + match.group(3)
            os.rename(os.path.join(into, name), os.path.join(into, renames[name]))
    for name in os.listdir(into):
        if name.endswith((".js", ".html", ".txt", ".css")):
            path = os.path.join(into, name)
            with open(path, encoding="utf-8") as file:
                text = file.read()
            for old, new in renames.items():
                text = text.replace(f"'{old}'", f"'{new}'").replace(f'"{old}"', f'"{new}"')
            with open(path, "w", encoding="utf-8") as file:
                file.write(text)


def name_by_content(folder):
    subprocess.run(["cmake", f"-DFOLDER={folder}", "-P", os.path.join(ROOT, "cmake", "VersionWebPage.cmake")],
                   check=True, capture_output=True, timeout=120)


def file_list(folder):
    """files.txt's lines (name, size, hash) of a versioned folder."""
    listed = next(name for name in os.listdir(folder) if re.match(r"files\.[0-9a-f]{16}\.txt$", name))
    with open(os.path.join(folder, listed)) as file:
        return [line.split(" ") for line in file.read().splitlines()]


def with_changed_file(folder, resource, content):
    """The release after `folder`: one file of resources/ changed (its new size and hash in
    files.txt), every page file named by its content again."""
    os.unlink(os.path.join(folder, "resources"))
    shutil.copytree(os.path.join(SITE, "resources"), os.path.join(folder, "resources"))
    with open(os.path.join(folder, "resources", resource), "wb") as file:
        file.write(content)
    listed = os.path.join(folder, "files.txt")
    with open(listed) as file:
        lines = [line.split(" ") for line in file.read().splitlines()]
    for line in lines:
        if line[0] == resource:
            line[1:] = [str(len(content)), hashlib.sha256(content).hexdigest()[:16]]
    with open(listed, "w") as file:
        file.write("".join(" ".join(line) + "\n" for line in lines))
    name_by_content(folder)


def addresses(folder):
    """Every address the page can ask of this folder, with its content: the page files by name,
    resources/ by name and hash, as files.txt lists them."""
    out = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as file:
                out[name] = file.read()
    for name, _, digest in file_list(folder):
        with open(os.path.join(folder, "resources", name), "rb") as file:
            out[f"resources/{name}?{digest}"] = file.read()
    return out


class ReleasesTest(PageTest):
    def scratch(self):
        folder = tempfile.mkdtemp(prefix="orbidane-web-")
        self.addCleanup(shutil.rmtree, folder)
        return folder

    def test_two_builds_share_no_address_with_different_content(self):
        first, second = os.path.join(self.scratch(), "site"), os.path.join(self.scratch(), "site")
        plain_copy(SITE, first)
        name_by_content(first)
        plain_copy(SITE, second)
        with open(os.path.join(second, "page.js"), "a") as file:
            file.write("// the next release\n")
        with_changed_file(second, "1", b"another picture")
        old, new = addresses(first), addresses(second)
        self.assertEqual(old, addresses(SITE), "the build's own names are the content's")
        shared = [address for address in old.keys() & new.keys() if address != "index.html"]
        self.assertEqual([address for address in shared if old[address] != new[address]], [])
        # What changed got new addresses: the file, its list, and the page files leading to them.
        for name in ("page", "files"):
            self.assertNotEqual([a for a in old if a.startswith(name + ".")], [a for a in new if a.startswith(name + ".")])

    def test_a_changed_file_is_fetched_again_and_used_and_play_again_asks_for_nothing(self):
        folder = os.path.join(self.scratch(), "site")
        plain_copy(SITE, folder)
        name_by_content(folder)
        server = self.serve(folder)
        page = self.open("?size=160x90&no-music&low", server=server)
        self.past_warning(page)
        wait_for_clock(page, (160, 90))
        self.assertEqual(page.text("errors"), "")
        page.keys(Keys.ESCAPE)
        page.wait_for(lambda: page.text("after"), "the end")
        # Play again has every file already: not one request, not even the file list.
        before = len(server.requests)
        page.click("again")
        wait_for_clock(page, (160, 90))
        self.assertEqual(server.requests[before:], [])
        page.close()

        # The next release changes one picture (here into bytes that are no picture, which the
        # program then reports): the second visit fetches that file alone and uses it.
        shutil.rmtree(folder)
        plain_copy(SITE, folder)
        with_changed_file(folder, "2a", b"not a picture")
        before = len(server.requests)
        page = self.open("?size=160x90&no-music&low", server=server, keep_cache=True)
        self.past_warning(page)
        errors = page.wait_for(lambda: page.text("errors"), "the changed picture's error")
        self.assertIn("PNG image decoder error", errors)
        self.assertEqual([path for path in server.requests[before:] if path.startswith("resources/")],
                         ["resources/2a"])


if __name__ == "__main__":
    unittest.main()
