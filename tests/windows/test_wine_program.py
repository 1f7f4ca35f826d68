"""Whole-program tests of the Windows build under Wine, driven like the Linux program.

All tests of a run share one Xvfb server and one Wine prefix of their own, so that Wine's desktop
process stays on that display; Wine places and frames its windows itself (no window manager).
The prefix is the build's, but for its registry: a Wine server of its own, so that another run
at the same time (another copy of the suite) neither shows its windows on this display nor
receives this run's close requests, nor ends with this run's server.
"""
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from demo_harness import BINARY, DIALOG, LAUNCHER, TITLE_CLOCK, Demo, XServer

PLAYER_CLOCK = re.compile(r"^Orbidane - (\d\d):(\d\d):\d\d  \(\d+ x \d+\)( - paused)?$")
VERSION = re.compile(r"^orbidane \d+\.\d+\.\d+\n$")
WINESERVER = os.environ["ORBIDANE_WINESERVER"]
CONSOLE_LAUNCHER = os.environ["CONSOLE_LAUNCHER"]
server = None
sound_config = None
prefix = None


def own_prefix():
    """A Wine prefix for this run made from the build's (made first if it is not yet): its own
    registry files, the build's drive C: by a link. A Wine server serves one prefix folder."""
    subprocess.run([*LAUNCHER, "cmd", "/c", "exit"], env=dict(os.environ, DISPLAY=""), check=True,
                   capture_output=True, timeout=300)
    shared = os.environ["WINEPREFIX"]
    prefix = tempfile.mkdtemp(prefix="orbidane-wine-")
    for name in os.listdir(shared):
        path = os.path.join(shared, name)
        if name == "drive_c":
            os.symlink(path, os.path.join(prefix, name))
        elif name == "dosdevices":
            shutil.copytree(path, os.path.join(prefix, name), symlinks=True)
        elif os.path.isfile(path):
            shutil.copy2(path, prefix)
    return prefix


def setUpModule():
    global server, sound_config, prefix
    prefix = own_prefix()
    os.environ.update(WINEPREFIX=prefix, ORBIDANE_WINE_PREFIX=prefix)
    server = XServer(1024, 768)
    # A sound device for waveOut: ALSA's null output, which takes every sample at once.
    sound_config = tempfile.NamedTemporaryFile("w", prefix="orbidane-alsa-", suffix=".conf")
    sound_config.write("pcm.!default { type null }\n")
    sound_config.flush()


def tearDownModule():
    subprocess.run([WINESERVER, "-k"], check=False)
    subprocess.run([WINESERVER, "-w"], check=False)
    server.stop()
    sound_config.close()
    shutil.rmtree(prefix)


def with_sound_device():
    return {"ALSA_CONFIG_PATH": sound_config.name}


def with_sound_file(folder):
    """A sound device for waveOut that writes what it is given to folder/played.raw as it takes
    it (ALSA's file output over the null one): its size says how much sound has been played."""
    played = os.path.join(folder, "played.raw")
    config = os.path.join(folder, "alsa.conf")
    with open(config, "w") as file:
        file.write(f'pcm.!default {{ type file; slave.pcm "sink"; file "{played}"; format "raw" }}\n'
                   'pcm.sink { type null }\n')
    return {"ALSA_CONFIG_PATH": config}, lambda: os.path.getsize(played) if os.path.exists(played) else 0


def windows_path(path):
    """The path as Windows programs under Wine name it (drive Z: is the root)."""
    return "Z:" + path.replace("/", "\\")


class ConsoleProgram:
    """The program started as a command prompt starts a GUI program (no standard handles, the
    prompt's console), on a terminal of its own, on the test display."""

    def __init__(self, *args):
        master, slave = pty.openpty()
        self.terminal = master
        self.process = subprocess.Popen([*LAUNCHER, CONSOLE_LAUNCHER, windows_path(BINARY), *args], stdin=slave,
                                        stdout=slave, stderr=slave,
                                        env=dict(server.env(), **with_sound_device()), start_new_session=True)
        os.close(slave)
        self.written = bytearray()

    def read(self, wait=0.0):
        readable, _, _ = select.select([self.terminal], [], [], wait)
        if readable:
            try:
                self.written += os.read(self.terminal, 4096)
            except OSError:  # the last writer has gone
                pass

    def shown(self):
        """The text the terminal shows, without control sequences and blanks (Wine's console
        draws blanks as cursor moves)."""
        self.read()
        return re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\s", "", self.written.decode(errors="replace"))

    def wait_for_text(self, text, timeout=60):
        deadline = time.monotonic() + timeout
        while text not in self.shown():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise AssertionError(f"no {text!r} on the terminal; it shows {self.shown()!r}")
            self.read(0.05)

    def ctrl_c(self):
        os.write(self.terminal, b"\x03")

    def ended_within(self, seconds):
        deadline = time.monotonic() + seconds
        while self.process.poll() is None and time.monotonic() < deadline:
            self.read(0.05)
        return self.process.poll() is not None

    def wait(self, timeout=30):
        """The exit code, once the program has ended; the terminal's text stays readable."""
        deadline = time.monotonic() + timeout
        # Wine's server may keep the terminal open after the program: read while it runs.
        while self.process.poll() is None:
            if time.monotonic() > deadline:
                self.kill()
                raise AssertionError(f"the program did not end within {timeout} s; terminal: {self.shown()!r}")
            self.read(0.05)
        self.read()
        return self.process.returncode

    def kill(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()

    def cleanup(self):
        self.kill()
        os.close(self.terminal)


def send_close():
    """WM_CLOSE to the program's windows, as taskkill without /F sends it."""
    subprocess.run([*LAUNCHER, "taskkill", "/IM", os.path.basename(BINARY)], env=server.env(), check=True,
                   capture_output=True)


class WineTest(unittest.TestCase):
    def setUp(self):
        self.demos = []

    def tearDown(self):
        for demo in self.demos:
            demo.cleanup()
        # No window of this test may be left for the next one to find.
        deadline = time.monotonic() + 10
        while any(w[1] in (DIALOG, "Error") or w[1].startswith("Orbidane") for w in server.windows()):
            self.assertLess(time.monotonic(), deadline, f"windows left: {server.windows()}")
            time.sleep(0.1)

    def start(self, **options):
        demo = Demo(server, **options)
        self.demos.append(demo)
        return demo

    def start_in_console(self, *args):
        program = ConsoleProgram(*args)
        self.demos.append(program)
        return program

    def dialog_keys(self, *keys):
        server.keys(server.wait_for(DIALOG, timeout=60), *keys)

    def client_area(self, window, timeout=20.0):
        """The child window Wine renders the client area (and GL) into, as (id, width, height);
        Wine creates it a moment after the frame window appears."""
        deadline = time.monotonic() + timeout
        while True:
            tree = server.run("xwininfo", "-children", "-id", window[0])
            for match in re.finditer(r"^\s*(0x[0-9a-f]+) .*?(\d+)x(\d+)\+\d+\+\d+", tree, re.MULTILINE):
                return match.group(1), int(match.group(2)), int(match.group(3))
            if time.monotonic() > deadline:
                self.fail(f"no client window under {window}: {tree}")
            time.sleep(0.05)

    def wait_clock(self, window, accept, timeout=60):
        """(seconds, paused) from the title once `accept` takes it."""
        deadline = time.monotonic() + timeout
        while True:
            match = PLAYER_CLOCK.match(server.title(window))
            if match and accept(reading := (int(match[1]) * 60 + int(match[2]), bool(match[3]))):
                return reading
            self.assertLess(time.monotonic(), deadline, f"title never matched; last {server.title(window)!r}")
            time.sleep(0.05)


class ShellTest(WineTest):
    def test_dialog_escape_ends_with_zero_and_no_window(self):
        demo = self.start()
        self.dialog_keys("Escape")
        deadline = time.monotonic() + 20
        while demo.process.poll() is None and time.monotonic() < deadline:
            self.assertIsNone(server.find("Orbidane"))
            time.sleep(0.05)
        self.assertEqual(demo.wait(), 0)

    def run_until_the_clock_shows(self, *dialog_keys):
        demo = self.start()
        self.dialog_keys(*dialog_keys)
        window = server.wait_for("Orbidane", timeout=60)
        self.assertEqual(self.client_area(window)[1:], (800, 450))
        deadline = time.monotonic() + 120
        while not TITLE_CLOCK.match(server.title(window)):
            self.assertLess(time.monotonic(), deadline, "title never showed the clock")
            time.sleep(0.2)
        self.assertEqual(TITLE_CLOCK.match(server.title(window)).groups(), ("800", "450"))
        return demo, window

    def test_start_shows_800_by_450_with_the_clock_and_escape_ends(self):
        # Focus starts on "Music On": untick it, then Start.
        demo, window = self.run_until_the_clock_shows("space", "Return")
        server.keys(window, "Escape")
        self.assertEqual(demo.wait(30), 0)

    def test_music_on_without_a_sound_card_runs_silently(self):
        # The soundtrack is decoded whole before the clock starts; waveOut finds no device.
        demo, window = self.run_until_the_clock_shows("Return")
        server.keys(window, "Escape")
        self.assertEqual(demo.wait(30), 0)
        self.assertNotIn("Error", demo.output()[1])

    def test_fullscreen_mode_the_display_cannot_show(self):
        demo = self.start()
        self.dialog_keys("space", "Tab", "space", "Return")  # music off, fullscreen on, 800 x 450
        server.keys(server.wait_for("Error", timeout=60), "Return")
        self.assertEqual(demo.wait(30), 1)
        self.assertIn("Error: Problem initializing window", demo.output()[1])

    def test_missing_music_after_a_complete_loading_screen(self):
        demo = self.start(without={"m"})
        self.dialog_keys("Return")
        window = server.wait_for("Orbidane", timeout=60)
        error = server.wait_for("Error", timeout=180)
        width, height, pixels = server.grab((self.client_area(window)[0],))
        self.assertEqual((width, height), (800, 450))
        check_full_loading_bar(self, width, pixels)
        server.keys(error, "Return")
        self.assertEqual(demo.wait(30), 1)
        self.assertIn("Error: MP3 file could not be loaded: 'resources/m'\n", demo.output()[1])

    def test_hostile_files_get_the_answers_of_their_kind(self):
        # As on Linux: a picture of 64 GiB is named in its box, unread, and the run goes on; a folder
        # as the music is a music file that cannot be loaded.
        def sparse_64_gib(path):
            with open(path, "wb") as file:
                file.truncate(64 << 30)

        demo = self.start(replace={"1a": sparse_64_gib, "m": "directory"}, args=["--size", "320x180"])
        picture_box = server.wait_for("Error", timeout=60)
        server.keys(picture_box, "Return")
        deadline = time.monotonic() + 20
        while picture_box[0] in (w[0] for w in server.windows()):
            self.assertLess(time.monotonic(), deadline, "the picture's box stayed")
            time.sleep(0.05)
        server.keys(server.wait_for("Error", timeout=180), "Return")
        self.assertEqual(demo.wait(30), 1)
        output, errors = demo.output()
        self.assertIn("PNG image decoder error: '48'\n'resources/1a' is larger than any picture can be (72 MiB); it was "
                      "not read.\n", output)
        self.assertIn("Error: MP3 file could not be loaded: 'resources/m'\n", errors)


class OutputTest(WineTest):
    def run_redirected(self, *args):
        return subprocess.run([*LAUNCHER, BINARY, *args], capture_output=True, text=True, timeout=60)

    def test_help_version_and_usage_errors_reach_redirected_output(self):
        version = self.run_redirected("--version")
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, VERSION)
        shown = self.run_redirected("--help")
        self.assertEqual(shown.returncode, 0)
        self.assertIn("--start T", shown.stdout)
        bad = self.run_redirected("--bogus")
        self.assertEqual(bad.returncode, 2)
        first, rest = bad.stderr.split("\n", 1)
        self.assertEqual(first, "orbidane: unknown option '--bogus'")
        self.assertTrue(rest.startswith("Usage: orbidane"))

    def test_help_version_and_usage_errors_reach_the_console_it_was_started_from(self):
        for args, code, pattern in ((["--version"], 0, r"^orbidane\d+\.\d+\.\d+$"), (["--help"], 0, r"--startT"),
                                    (["--bogus"], 2, r"^orbidane:unknownoption'--bogus'Usage:orbidane")):
            with self.subTest(args):
                program = self.start_in_console(*args)
                self.assertEqual(program.wait(), code)
                self.assertRegex(program.shown(), pattern)


class PlayerTest(WineTest):
    def test_start_pause_seek_and_home_with_music_through_waveout(self):
        folder = tempfile.mkdtemp(prefix="orbidane-sound-")
        self.addCleanup(shutil.rmtree, folder)
        device, played = with_sound_file(folder)
        demo = self.start(args=["--start", "100"], env=device)
        window = server.wait_for("Orbidane", timeout=60)
        first = self.wait_clock(window, lambda c: True, timeout=180)
        self.assertTrue(100 <= first[0] < 110, first)

        server.keys(window, "space")
        held = self.wait_clock(window, lambda c: c[1])
        # For long enough that a running clock would show a new second, the title holds still.
        # Half a second on, what the device had taken when the picture paused has been written:
        # from there on it is given nothing.
        held_title = server.title(window)
        paused_from, deadline = None, time.monotonic() + 1.5
        while time.monotonic() < deadline:
            self.assertEqual(server.title(window), held_title, "the clock ran on while paused")
            if paused_from is None and time.monotonic() > deadline - 1:
                paused_from = played()
        self.assertGreater(paused_from, 0, "no sound reached the device before the pause")
        self.assertEqual(played(), paused_from, "sound played while paused")

        server.keys(window, "Right")
        ahead = self.wait_clock(window, lambda c: c[0] >= held[0] + 10)
        self.assertEqual(ahead, (held[0] + 10, True), "seeking while paused stays paused")
        server.keys(window, "Left", "Left")
        self.wait_clock(window, lambda c: c[0] == held[0] - 10)
        server.keys(window, "Home")
        self.wait_clock(window, lambda c: c[0] == 0)
        time.sleep(0.5)
        # Under Wine each of these four seeks lets about a device period (10 ms, measured 4 to 7
        # ms in all) of the new place through: the new header starts the device before the pause
        # that follows holds it. Two periods each are allowed.
        self.assertLessEqual(played() - paused_from, 4 * 2 * 441 * 4, "sound played while paused after the seeks")

        server.keys(window, "space")
        self.wait_clock(window, lambda c: not c[1] and c[0] >= 2)  # running again from 0
        self.assertGreater(played() - paused_from, 2 * 44100 * 4, "less than two seconds of sound after resuming")
        server.keys(window, "Escape")
        self.assertEqual(demo.wait(30), 0)
        self.assertNotIn("Error", demo.output()[1])


class CloseTest(WineTest):
    """WM_CLOSE, as taskkill without /F sends it, ends the program cleanly in every phase."""

    def test_close_in_the_dialog(self):
        demo = self.start()
        server.wait_for(DIALOG, timeout=60)
        send_close()
        self.assertEqual(demo.wait(30), 0)
        self.assertIsNone(server.find("Orbidane"))

    def test_close_during_loading(self):
        # A picture that is a directory holds the loading at its error box however fast the
        # machine, so the close cannot come after the loading; it reaches the box and the
        # presentation's window. The load times are reported at the first frame: none means the
        # run ended before it.
        demo = self.start(args=["--no-music", "--load-times"], replace={"2a": "directory"})
        server.wait_for("Error", timeout=60)
        send_close()
        self.assertEqual(demo.wait(30), 0)
        self.assertNotIn("load time:", demo.output()[1])

    def test_close_while_playing_with_music(self):
        demo = self.start(args=["--size", "800x450", "--load-times"], env=with_sound_device())
        window = server.wait_for("Orbidane", timeout=60)
        self.wait_clock(window, lambda c: True, timeout=180)
        send_close()
        self.assertEqual(demo.wait(30), 0)
        self.assertIn("load time:", demo.output()[1])
        self.assertNotIn("Error", demo.output()[1])


class QuitRequestTest(WineTest):
    """Ctrl-C in the console the program was started from, and closing that console, end the
    run cleanly: the program ends itself with 0 (music on, through waveOut)."""

    def test_ctrl_c_in_the_dialog_during_loading_and_while_playing(self):
        moments = {
            "dialog": ([], lambda program: server.wait_for(DIALOG, timeout=60)),
            "loading": (["--no-music", "--load-times"], lambda program: program.wait_for_text("Readingimage")),
            "playing": (["--size", "800x450"], lambda program: self.wait_clock(server.wait_for("Orbidane", timeout=60),
                                                                                lambda c: True, timeout=180)),
        }
        for moment, (args, reach) in moments.items():
            with self.subTest(moment):
                program = self.start_in_console(*args)
                reach(program)
                program.ctrl_c()
                if moment == "dialog" and not program.ended_within(10):
                    # The dialog has printed nothing, so nothing shows that Wine's console already
                    # reads the terminal: a ^C written before it does can be lost (1 run in 4 with
                    # four copies at once). A program that ignores quit requests ignores this too.
                    program.ctrl_c()
                self.assertEqual(program.wait(), 0)
                self.assertNotIn("Error", program.shown())
                if moment == "loading":  # load times come with the first frame
                    self.assertNotIn("loadtime:", program.shown())

    def test_ctrl_c_closes_the_error_box(self):
        program = self.start_in_console("--fullscreen", "--no-music")  # 800 x 450: no such mode
        server.wait_for("Error", timeout=60)
        program.ctrl_c()
        self.assertEqual(program.wait(), 1)  # the run failed all the same
        self.assertIn("Error:Probleminitializingwindow", program.shown())

    def test_closing_the_console_while_playing(self):
        # Wine's console window, closed as its close box would.
        console = subprocess.Popen([*LAUNCHER, "wineconsole", windows_path(CONSOLE_LAUNCHER), windows_path(BINARY),
                                    "--size", "800x450"], env=dict(server.env(), **with_sound_device()),
                                   start_new_session=True)
        try:
            self.wait_clock(server.wait_for("Orbidane", timeout=60), lambda c: True, timeout=180)
            server.close(server.wait_for(windows_path(CONSOLE_LAUNCHER)))
            self.assertEqual(console.wait(30), 0)
        finally:
            if console.poll() is None:
                os.killpg(console.pid, signal.SIGKILL)
                console.wait()


def pixel(width, pixels, x, y):
    offset = 3 * (y * width + x)
    return tuple(pixels[offset:offset + 3])


def check_full_loading_bar(test, width, pixels):
    """The 800 x 450 bar (150..650, 242..263) filled to its right end and outlined in black, where
    the error box in the middle of the screen leaves it in view (x < 259 and x > 540)."""
    light, black = (200, 200, 200), (0, 0, 0)
    for x in (151, 250, 545, 648):
        test.assertEqual(pixel(width, pixels, x, 250), light, f"fill column {x}")
    for x, y in ((150, 250), (649, 250), (200, 242), (600, 262)):
        test.assertEqual(pixel(width, pixels, x, y), black, f"outline at {x}, {y}")
    for x, y in ((149, 250), (650, 250), (200, 241), (600, 263)):
        test.assertEqual(pixel(width, pixels, x, y), black, f"background at {x}, {y}")


if __name__ == "__main__":
    unittest.main()
