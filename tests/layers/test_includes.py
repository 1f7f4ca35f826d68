"""The include check on the tree, and on small trees that break it."""
import os
import shutil
import tempfile
import unittest

import check_includes

ROOT = os.environ["ORBIDANE_SOURCE_DIR"]


def make_tree(test, files):
    folder = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, folder)
    for path, text in files.items():
        os.makedirs(os.path.join(folder, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(folder, path), "w", encoding="utf-8") as f:
            f.write(text)
    return folder


class IncludeTest(unittest.TestCase):
    def test_tree_keeps_its_layers(self):
        self.assertEqual(list(check_includes.problems(ROOT)), [])

    def test_faults_are_named(self):
        cases = [
            ('render/a.cpp', '#include "shell/window.h"\n', "runs up from render/ to shell/"),
            ('png/a.cpp', '#include "audio/music.h"\n', "runs up from png/ to audio/"),
            ('scenes/a.cpp', '#include "scene.h"\n', '"scene.h" does not name a file from the root'),
            ('tests/a.cpp', '#include "window.h"\n', '"window.h" does not name a file from the root'),
            ('app/a.cpp', '#include "tests/support/x.h"\n', "the app layer includes"),
        ]
        for path, text, message in cases:
            with self.subTest(path=path, text=text):
                tree = make_tree(self, {
                    path: text,
                    "shell/window.h": "", "render/scene.h": "", "audio/music.h": "",
                    "tests/support/x.h": "",
                })
                found = list(check_includes.problems(tree))
                self.assertEqual(len(found), 1, found)
                self.assertIn(message, found[0])
                self.assertTrue(found[0].startswith(path + ":1:"), found[0])

    def test_downward_and_generated_includes_pass(self):
        tree = make_tree(self, {
            "scenes/CMakeLists.txt": "orbidane_embedded_header(orbidane_scenes scene_shaders.h)\n",
            "shell/a.cpp": '#include "scenes/scene_shaders.h"\n#include "render/scene.h"\n#include "shell/b.h"\n',
            "shell/b.h": "", "render/scene.h": "",
        })
        self.assertEqual(list(check_includes.problems(tree)), [])


if __name__ == "__main__":
    unittest.main()
