"""Every option a program's --help lists has its place in that program's manual page, and the
page names no option the program does not take."""
import os
import re
import subprocess
import unittest

SOURCE = os.environ["ORBIDANE_SOURCE"]
BUILD = os.environ["ORBIDANE_BUILD"]
PAGES = {"orbidane": "orbidane.6", "orbidane-capture": "orbidane-capture.6"}


def help_options(program):
    text = subprocess.run([os.path.join(BUILD, program), "--help"], check=True, capture_output=True,
                          text=True, timeout=60).stdout
    # The option lines: two spaces, then the option and its value, e.g. "  --from A --to B ...".
    return {option for line in text.splitlines() if line.startswith("  --")
            for option in re.findall(r"--[a-z][a-z-]*[a-z]", line)}


def page_options(page):
    with open(os.path.join(SOURCE, "packaging", page)) as file:
        text = file.read().replace("\\-", "-")
    return set(re.findall(r"(?<![\w-])--[a-z][a-z-]*[a-z]", text))


class ManPageTest(unittest.TestCase):
    def test_pages_and_help_list_the_same_options(self):
        for program, page in PAGES.items():
            listed = help_options(program)
            documented = page_options(page)
            self.assertTrue(listed, program)
            self.assertEqual(sorted(listed - documented), [], f"{program} --help options missing from {page}")
            self.assertEqual(sorted(documented - listed), [], f"{page} options that {program} --help does not list")


if __name__ == "__main__":
    unittest.main()
