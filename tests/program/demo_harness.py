"""Runs the real demo binary on its own Xvfb server and drives it like a user (xdotool, X11)."""
import os
import re
import shlex
import shutil
import signal
import subprocess
import tempfile
import time

BINARY = os.environ["ORBIDANE_BINARY"]
PROBE = os.environ["X11_PROBE"]
RESOURCES = os.environ["ORBIDANE_RESOURCES"]
# What starts the binary, if it is not a native one (the Windows build runs under Wine).
LAUNCHER = shlex.split(os.environ.get("ORBIDANE_LAUNCHER", ""))
DIALOG = "Convexa 2014"
# The presentation's title once the frame loop runs: the clock, then the window's size.
TITLE_CLOCK = re.compile(r"^Orbidane - \d\d:\d\d:\d\d  \((\d+) x (\d+)\)$")


class XServer:
    """A private Xvfb server (no window manager) with one screen of the given size.

    Like a fresh desktop it has no X core fonts (only the built-in ones). -noreset keeps it from
    resetting when its last client leaves: a program connecting at that moment would be refused.
    """

    def __init__(self, width=1024, height=768):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset", "-fp", "built-ins"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        # Programs started next must find the server answering.
        deadline = time.monotonic() + 10
        while subprocess.run(["xwininfo", "-root"], env=self.env(), capture_output=True).returncode != 0:
            if time.monotonic() > deadline:
                raise RuntimeError(f"Xvfb on {self.display} does not answer")
            time.sleep(0.1)

    def env(self):
        env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        return env

    def run(self, *args):
        return subprocess.run(args, env=self.env(), capture_output=True, text=True).stdout

    def windows(self):
        """Top-level windows as (id, name, width, height)."""
        found = []
        for line in self.run("xwininfo", "-root", "-tree").splitlines():
            match = re.match(r'\s*(0x[0-9a-f]+) "(.*)":.*?(\d+)x(\d+)\+', line)
            if match:
                found.append((match.group(1), match.group(2), int(match.group(3)), int(match.group(4))))
        return found

    def find(self, name):
        for window in self.windows():
            if window[1] == name:
                return window
        return None

    def viewable(self, window):
        return "Map State: IsViewable" in self.run("xwininfo", "-id", window[0])

    def wait_for(self, name, timeout=20.0):
        """The window once it is on screen (a toolkit creates it some time before it maps it)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            window = self.find(name)
            if window and self.viewable(window):
                return window
            time.sleep(0.05)
        raise AssertionError(f"no window named {name!r} on screen within {timeout} s; windows: {self.windows()}")

    def wait_for_title(self, window, pattern, timeout=60.0):
        """The match of the window's title once it matches the pattern."""
        deadline = time.monotonic() + timeout
        while not (match := pattern.match(self.title(window))):
            if time.monotonic() > deadline:
                raise AssertionError(f"title never matched {pattern.pattern!r}; last {self.title(window)!r}")
            time.sleep(0.05)
        return match

    def exit_without_window(self, demo, timeout=20.0):
        """The exit code of a run that ends without ever showing the presentation's window."""
        deadline = time.monotonic() + timeout
        while demo.process.poll() is None and time.monotonic() < deadline:
            if self.find("Orbidane"):
                raise AssertionError(f"the presentation's window appeared: {self.windows()}")
            time.sleep(0.05)
        return demo.wait()

    def keys(self, window, *keys):
        """Focuses the window, waiting until it has the focus, then types the keys in order."""
        self.run("xdotool", "windowfocus", "--sync", window[0])
        self.run("xdotool", "key", *keys)

    def title(self, window):
        return self.run("xdotool", "getwindowname", str(int(window[0], 16))).strip()

    def close(self, window):
        subprocess.run([PROBE, "close", window[0]], env=self.env(), check=True)

    def probe(self, *args):
        return subprocess.run([PROBE, *args], env=self.env(), check=True, capture_output=True,
                              text=True).stdout.strip()

    def cursor(self):
        """"hidden" or "shown": what the pointer's cursor looks like where it is."""
        return self.probe("cursor")

    def screensaver(self):
        """The screen saver's state: "on", "off" or "disabled"."""
        return self.probe("screensaver")

    def grab(self, window):
        """The window's pixels as (width, height, bytes RGB)."""
        with tempfile.NamedTemporaryFile(suffix=".ppm") as file:
            subprocess.run([PROBE, "grab", window[0], file.name], env=self.env(), check=True)
            with open(file.name, "rb") as ppm:
                data = ppm.read()
        header = data.split(b"\n", 3)
        width, height = map(int, header[1].split())
        return width, height, header[3]

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Demo:
    """The demo running in a scratch folder whose resources/ holds the chosen asset files.

    without: names left out; replace: names given as something else ("directory" or "fifo", or a
    function that makes the file at the path it is given).
    """

    def __init__(self, server, without=(), replace=None, env=None, args=(), bare=False, program=BINARY):
        self.folder = tempfile.mkdtemp(prefix="orbidane-test-")
        if not bare:  # bare: a scratch folder without resources/
            self.link_resources(without, replace or {})
        self.stdout = open(os.path.join(self.folder, "stdout.txt"), "w+")
        self.stderr = open(os.path.join(self.folder, "stderr.txt"), "w+")
        environment = server.env() if server else dict(os.environ)
        environment.update(env or {})
        self.process = subprocess.Popen([*LAUNCHER, program, *args], cwd=self.folder, env=environment, stdout=self.stdout,
                                        stderr=self.stderr, start_new_session=True)

    def link_resources(self, without, replace):
        resources = os.path.join(self.folder, "resources")
        os.mkdir(resources)
        for name in os.listdir(RESOURCES) if os.path.isdir(RESOURCES) else []:
            path = os.path.join(resources, name)
            if name in without:
                continue
            if replace.get(name) == "directory":
                os.mkdir(path)
            elif replace.get(name) == "fifo":
                os.mkfifo(path)
            elif callable(replace.get(name)):
                replace[name](path)
            else:
                os.symlink(os.path.join(RESOURCES, name), path)

    def wait(self, timeout=20.0):
        """Exit code; the program and any message-box helper it forked are killed on time-out."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
            raise AssertionError(f"the demo did not end within {timeout} s; stderr: {self.output()[1]!r}")

    def interrupt(self, number=signal.SIGINT):
        self.process.send_signal(number)

    def wait_for_output(self, text, timeout=60.0):
        """Waits until standard output holds the text (the program writes it line by line)."""
        deadline = time.monotonic() + timeout
        while True:
            # A file of its own: seeking the shared one would move the program's write position.
            with open(self.stdout.name) as written:
                if text in written.read():
                    return
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise AssertionError(f"no {text!r} on standard output; stderr: {self.output()[1]!r}")
            time.sleep(0.05)

    def output(self):
        self.stdout.seek(0)
        self.stderr.seek(0)
        return self.stdout.read(), self.stderr.read()

    def cleanup(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.stdout.close()
        self.stderr.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def pixel(width, pixels, x, y):
    offset = 3 * (y * width + x)
    return tuple(pixels[offset:offset + 3])


def loading_bar_step(width, pixels):
    """The step (0 to 8) the loading screen's bar shows at the 800 x 450 geometry: its fill, inside
    the outline from 150 to 650, grows by an eighth of the bar a step."""
    fill = sum(1 for x in range(150, 650) if pixel(width, pixels, x, 250) == (200, 200, 200))
    return round(fill / (500 / 8))


def check_full_loading_screen(test, width, pixels, in_view=lambda x: True):
    """The last loading screen at the 800 x 450 geometry: the bar filled and outlined in black on
    black, and the text lit only inside its cell. Only columns in view are looked at (a message
    box may cover the rest), and the text only when all of it is."""
    left, right, top, bottom = 150, 650, 242, 263
    black, light = (0, 0, 0), (200, 200, 200)
    expected = [(x, 250, light, "fill") for x in [*range(left + 1, right - 2, 50), right - 2]]
    expected += [(x, 250, black, "outline") for x in (left, right - 1)]
    expected += [(x, y, black, "outline") for x in (200, 400, 600) for y in (top, bottom - 1)]
    expected += [(x, 250, black, "background") for x in (left - 1, right)]
    expected += [(x, y, black, "background") for x in (200, 400, 600) for y in (top - 1, bottom)]
    for x, y, colour, part in expected:
        if in_view(x):
            test.assertEqual(pixel(width, pixels, x, y), colour, f"{part} at {x}, {y}")
    if not all(in_view(x) for x in range(800)):
        return
    # The text: light pixels inside its 270 x 30 cell at (265, 206), none above or below it.
    lit = [pixel(width, pixels, x, y) for y in range(206, 236) for x in range(265, 535)]
    test.assertGreater(sum(1 for p in lit if p[0] > 100), 200)
    test.assertTrue(all(p[0] == p[1] == p[2] <= 200 for p in lit))
    for y in (200, 238):
        test.assertTrue(all(pixel(width, pixels, x, y) == black for x in range(0, 800)), f"row {y}")
