"""The browser build as built, before any engine runs it: every GL function its program calls is
one of OpenGL ES 3.0, which WebGL 2 runs. A desktop GL call (glBegin, glColor3f, ...) links into
the page's script as a stub that throws, and only where a driver takes that path (Firefox on a
software renderer) would a run meet it."""
import os
import re
import subprocess
import unittest

SITE = os.environ["ORBIDANE_WEB"]


def opengl_es3_functions():
    """The functions Emscripten's own OpenGL ES 3.0 header declares."""
    root = subprocess.run(["em-config", "EMSCRIPTEN_ROOT"], capture_output=True, text=True, check=True).stdout.strip()
    with open(os.path.join(root, "system", "include", "GLES3", "gl3.h")) as header:
        return set(re.findall(r"GL_APICALL\b[^;(]*\bGL_APIENTRY\s+(gl\w+)\s*\(", header.read()))


def gl_functions_called(glue):
    """The GL functions the program imports, from the script's import table, which binds each
    import (under a short name) to a function of Emscripten's GL library: "xy":_glClear."""
    table = re.search(r"(?:asmLibraryArg|wasmImports)\s*=\s*\{(.*?)\}", glue, re.S)
    if not table:
        raise AssertionError("no import table in the program's script (another Emscripten?)")
    return set(re.findall(r'"?\w+"?\s*:\s*_(gl[A-Z]\w*)', table.group(1)))


class WebBuildTest(unittest.TestCase):
    def test_the_program_calls_no_gl_function_beyond_opengl_es_3(self):
        # The build names it by its content: orbidane.<hash>.js.
        (script,) = [name for name in os.listdir(SITE) if re.fullmatch(r"orbidane\.[0-9a-f]{16}\.js", name)]
        with open(os.path.join(SITE, script)) as glue:
            called = gl_functions_called(glue.read())
        es3 = opengl_es3_functions()
        self.assertGreater(len(es3), 200)
        # The table is read right: the calls every frame makes are among it.
        self.assertTrue({"glDrawArrays", "glClear", "glViewport"} <= called, sorted(called))
        self.assertEqual(sorted(called - es3), [])


if __name__ == "__main__":
    unittest.main()
