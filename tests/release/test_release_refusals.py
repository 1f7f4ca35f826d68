"""scripts/release over a stand-in tree whose artefacts are small fakes (no build): it makes a
release when every artefact states the project's version and refuses, with a message naming the
artefact and no release folder, when any one of them states another."""
import os
import shutil
import subprocess
import tempfile
import unittest
import zipfile

SOURCE = os.environ["ORBIDANE_SOURCE"]
VERSION, OTHER = "3.4.5", "3.4.6"
# Each artefact the release checks, and a word of the message that names it.
ARTEFACTS = {"program": "--version", "package": "control file", "page": "index.html",
             "x86_64": "x86_64/orbidane.exe", "i686": "i686/orbidane.exe"}


def write(path, text, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w" if isinstance(text, str) else "wb") as file:
        file.write(text)
    os.chmod(path, mode)


def stand_in_tree(root, versions):
    """The release script in a tree whose builds are done (its build scripts do nothing) and whose
    artefacts state versions[name], VERSION unless given."""
    said = {name: versions.get(name, VERSION) for name in ARTEFACTS}
    os.makedirs(os.path.join(root, "scripts"))
    shutil.copy(os.path.join(SOURCE, "scripts", "release"), os.path.join(root, "scripts"))
    for script in ("package", "build-windows", "build-web"):
        write(os.path.join(root, "scripts", script), "#!/bin/sh\n", 0o755)
    write(os.path.join(root, "CMakeLists.txt"), f"project(Orbidane VERSION {VERSION} LANGUAGES CXX)\n")
    write(os.path.join(root, "CHANGELOG.md"), f"# Changes\n\n## {VERSION}\n\n- A release.\n")
    write(os.path.join(root, "build", "orbidane"), f"#!/bin/sh\necho 'orbidane {said['program']}'\n", 0o755)
    package = os.path.join(root, "package")
    write(os.path.join(package, "DEBIAN", "control"),
          f"Package: orbidane\nVersion: {said['package']}\nArchitecture: {architecture()}\n"
          "Maintainer: Test <test@example.org>\nDescription: a stand-in\n")
    subprocess.run(["dpkg-deb", "--build", package, os.path.join(root, "build", f"orbidane_{VERSION}_"
                                                                  f"{architecture()}.deb")],
                   check=True, capture_output=True)
    write(os.path.join(root, "docs", "scene-1.jpg"), b"\xff\xd8\xff\xd9")  # the gallery's screenshots
    write(os.path.join(root, "build-web", "index.html"), f'<p><span id="version">{said["page"]}</span></p>\n')
    for arch in ("x86_64", "i686"):
        # The version resource's strings are UTF-16, each value after its name.
        strings = "\0".join(["FileDescription", "Orbidane", "ProductVersion", said[arch], ""])
        write(os.path.join(root, "build-windows", arch, "orbidane.exe"), b"MZ\0\0" + strings.encode("utf-16-le"))
        with zipfile.ZipFile(os.path.join(root, "build-windows", f"orbidane-windows-{arch}.zip"), "w") as archive:
            archive.writestr("orbidane.exe", "")


def architecture():
    return subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                          text=True).stdout.strip()


class ReleaseRefusalTest(unittest.TestCase):
    def release(self, versions):
        with tempfile.TemporaryDirectory(prefix="orbidane-release-tree-") as root:
            stand_in_tree(root, versions)
            parent = os.path.join(root, "out")
            result = subprocess.run([os.path.join(root, "scripts", "release"), parent], capture_output=True,
                                    text=True, timeout=120)
            made = sorted(os.listdir(os.path.join(parent, f"orbidane-{VERSION}"))) if os.path.isdir(parent) else []
        return result, made

    def test_one_version_everywhere_makes_the_release(self):
        result, made = self.release({})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("SHA256SUMS", made)
        self.assertIn(f"orbidane-{VERSION}-web.tar.gz", made)
        self.assertIn("screenshots", made)

    def test_each_artefact_stating_another_version_stops_the_release(self):
        for name, named in ARTEFACTS.items():
            with self.subTest(name):
                result, made = self.release({name: OTHER})
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(named, result.stderr)
                self.assertTrue(result.stderr.startswith("release: "), result.stderr)
                self.assertEqual(made, [], "a release folder despite the wrong version")


if __name__ == "__main__":
    unittest.main()
