"""scripts/release into a scratch folder: exactly the release's files, checksums that match them, and
one version (the CMake project's) in every artefact: the Linux program's --version, the package's
control file, the Windows programs' version resources and --version under Wine, the web page; and a
package that Debian's checks (lintian, appstreamcli) pass."""
import glob
import hashlib
import os
import re
import struct
import subprocess
import tarfile
import tempfile
import unittest
import zipfile

SOURCE = os.environ["ORBIDANE_SOURCE"]
VERSION = os.environ["ORBIDANE_VERSION"]
WINE_RUN = os.path.join(SOURCE, "build-windows", "x86_64", "wine-run")
FIXED_FILE_INFO = struct.pack("<I", 0xFEEF04BD)
# Who makes the package and where it is published, unless the caller says.
PUBLISHER = {"DEBFULLNAME": "Orbidane release test", "DEBEMAIL": "release-test@orbidane.example.org",
             "ORBIDANE_HOMEPAGE": "https://orbidane.example.org/"}


def version_resource(program):
    """The version resource's file and product numbers and its ProductVersion text."""
    at = program.index(FIXED_FILE_INFO)
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", program, at + 8)
    numbers = {f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}" for ms, ls in
               ((file_ms, file_ls), (product_ms, product_ls))}
    name = "ProductVersion".encode("utf-16-le")
    match = re.search(re.escape(name) + rb"(?:\x00\x00)+((?:[0-9.]\x00)+)\x00\x00", program)
    return numbers, match.group(1).decode("utf-16-le") if match else None


def changelog_section(version):
    with open(os.path.join(SOURCE, "CHANGELOG.md")) as changelog:
        text = changelog.read()
    match = re.search(rf"^## {re.escape(version)}\b.*?\n(.*?)(?=^## |\Z)", text, re.MULTILINE | re.DOTALL)
    return match.group(1).strip() if match else None


class ReleaseTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="orbidane-release-")
        cls.env = {**PUBLISHER, **os.environ}
        subprocess.run([os.path.join(SOURCE, "scripts", "release"), cls.scratch.name], check=True,
                       stdout=subprocess.DEVNULL, env=cls.env)
        cls.folder = os.path.join(cls.scratch.name, f"orbidane-{VERSION}")
        cls.deb = next(name for name in os.listdir(cls.folder) if name.endswith(".deb"))

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def path(self, name):
        return os.path.join(self.folder, name)

    def test_folder_holds_exactly_the_release_files(self):
        self.assertRegex(self.deb, rf"^orbidane_{re.escape(VERSION)}_[a-z0-9]+\.deb$")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted([
            self.deb, f"orbidane-{VERSION}-windows-x86_64.zip", f"orbidane-{VERSION}-windows-i686.zip",
            f"orbidane-{VERSION}-web.tar.gz", "RELEASE-NOTES.md", "SHA256SUMS", "screenshots"]))
        self.assertEqual(sorted(os.listdir(self.path("screenshots"))), [f"scene-{n}.jpg" for n in range(1, 10)])

    def test_checksums_cover_every_other_file_and_match(self):
        with open(self.path("SHA256SUMS")) as sums:
            listed = dict(reversed(line.split()) for line in sums if line.strip())
        files = {os.path.relpath(path, self.folder)
                 for path in glob.glob(os.path.join(self.folder, "**"), recursive=True) if os.path.isfile(path)}
        self.assertEqual(set(listed), files - {"SHA256SUMS"})
        for name, digest in listed.items():
            with open(self.path(name), "rb") as file:
                self.assertEqual(hashlib.sha256(file.read()).hexdigest(), digest, name)

    def test_release_notes_are_the_changelog_section_of_the_version(self):
        section = changelog_section(VERSION)
        self.assertTrue(section, f"CHANGELOG.md has no section for {VERSION}")
        with open(self.path("RELEASE-NOTES.md")) as notes:
            self.assertEqual(notes.read().strip(), f"# Orbidane {VERSION}\n\n{section}")

    def test_package_and_its_program_state_the_version(self):
        control = subprocess.run(["dpkg-deb", "-f", self.path(self.deb), "Version"], check=True,
                                 capture_output=True, text=True).stdout.strip()
        self.assertEqual(control, VERSION)
        with tempfile.TemporaryDirectory(prefix="orbidane-deb-") as unpacked:
            subprocess.run(["dpkg-deb", "-x", self.path(self.deb), unpacked], check=True)
            said = subprocess.run([os.path.join(unpacked, "usr", "bin", "orbidane"), "--version"], check=True,
                                  capture_output=True, text=True).stdout
        self.assertEqual(said, f"orbidane {VERSION}\n")

    def test_debian_checks_pass_the_package(self):
        lintian = subprocess.run(["lintian", self.path(self.deb)], capture_output=True, text=True)
        findings = [line for line in lintian.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual((lintian.returncode, findings), (0, []), lintian.stdout + lintian.stderr)
        control = subprocess.run(["dpkg-deb", "-f", self.path(self.deb), "Depends", "Maintainer", "Homepage"],
                                 check=True, capture_output=True, text=True).stdout
        # SDL loads the GL and EGL libraries at run time: the package names them and a driver.
        self.assertRegex(control, r"Depends: libgl1, libegl1, libgl1-mesa-dri \| libglx-vendor, ")
        self.assertIn(f"Maintainer: {self.env['DEBFULLNAME']} <{self.env['DEBEMAIL']}>", control)
        homepage = self.env["ORBIDANE_HOMEPAGE"]
        self.assertIn(f"Homepage: {homepage}", control)
        with tempfile.TemporaryDirectory(prefix="orbidane-deb-") as unpacked:
            subprocess.run(["dpkg-deb", "-x", self.path(self.deb), unpacked], check=True)
            [metainfo] = glob.glob(os.path.join(unpacked, "usr", "share", "metainfo", "*.metainfo.xml"))
            validate = subprocess.run(["appstreamcli", "validate", "--no-net", "--strict", metainfo],
                                      capture_output=True, text=True)
            self.assertEqual(validate.returncode, 0, validate.stdout + validate.stderr)
            with open(metainfo) as file:
                images = re.findall(r"<image[^>]*>([^<]*)</image>", file.read())
        # Each screenshot is one of the release's, at its place under the homepage.
        self.assertEqual(images, [f"{homepage}screenshots/scene-{n}.jpg" for n in range(1, 10)])

    def test_windows_programs_state_the_version(self):
        for arch in ("x86_64", "i686"):
            with zipfile.ZipFile(self.path(f"orbidane-{VERSION}-windows-{arch}.zip")) as archive:
                program = archive.read("orbidane.exe")
            self.assertEqual(version_resource(program), ({VERSION + ".0"}, VERSION), arch)
            if arch == "x86_64":  # this kernel runs no 32-bit programs
                with tempfile.TemporaryDirectory(prefix="orbidane-exe-") as folder:
                    path = os.path.join(folder, "orbidane.exe")
                    with open(path, "wb") as file:
                        file.write(program)
                    said = subprocess.run([WINE_RUN, path, "--version"], check=True, capture_output=True,
                                          text=True, timeout=120).stdout
                self.assertEqual(said.replace("\r\n", "\n"), f"orbidane {VERSION}\n")

    def test_web_page_states_the_version(self):
        with tarfile.open(self.path(f"orbidane-{VERSION}-web.tar.gz")) as archive:
            names = archive.getnames()
            page = archive.extractfile(f"orbidane-{VERSION}-web/index.html").read().decode()
        self.assertTrue([name for name in names if re.match(rf"orbidane-{VERSION}-web/orbidane\.[0-9a-f]{{16}}\.wasm$", name)])
        self.assertIn(f"orbidane-{VERSION}-web/resources/m", names)
        self.assertEqual(re.findall(r'<span id="version">([^<]*)</span>', page), [VERSION])


if __name__ == "__main__":
    unittest.main()
