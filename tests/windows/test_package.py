"""What the Windows zip promises: the program and exactly the demo's files, a program that needs
no DLL beyond Windows' own, and a manifest that runs it as the invoking user and DPI aware."""
import os
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

BINARY = os.environ["ORBIDANE_BINARY"]
RESOURCES = os.environ["ORBIDANE_RESOURCES"]
OBJDUMP = os.environ["OBJDUMP"]
ZIP_WINDOWS = os.environ["ZIP_WINDOWS"]

# DLLs every Windows installation has (the C runtime msvcrt.dll included); anything else, such
# as MinGW's C++ runtime or threads DLL, would have to ship beside the program.
WINDOWS_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "opengl32.dll", "winmm.dll", "msacm32.dll", "msvcrt.dll",
                "advapi32.dll", "shell32.dll", "ole32.dll"}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="orbidane-zip-")
        path = os.path.join(cls.folder.name, "orbidane.zip")
        subprocess.run([ZIP_WINDOWS, BINARY, RESOURCES, path], check=True)
        with zipfile.ZipFile(path) as archive:
            cls.names = {name for name in archive.namelist() if not name.endswith("/")}
            cls.program = archive.read("orbidane.exe")
        cls.program_path = os.path.join(cls.folder.name, "orbidane.exe")
        with open(cls.program_path, "wb") as file:
            file.write(cls.program)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_zip_holds_the_program_and_every_file_the_demo_reads_and_nothing_else(self):
        # The picture generator lists every picture it made; the soundtrack is m.
        with open(os.path.join(RESOURCES, "pictures.manifest")) as manifest:
            pictures = [line.split()[0] for line in manifest if line.strip() and not line.startswith("#")]
        self.assertGreater(len(pictures), 30)
        expected = {"orbidane.exe", "resources/m"} | {"resources/" + name for name in pictures}
        self.assertEqual(self.names, expected)

    def test_program_imports_only_windows_dlls(self):
        headers = subprocess.run([OBJDUMP, "-p", self.program_path], check=True, capture_output=True,
                                 text=True).stdout
        imported = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
        self.assertIn("opengl32.dll", imported)
        self.assertLessEqual(imported, WINDOWS_DLLS)

    def test_manifest_runs_as_invoker_and_dpi_aware(self):
        match = re.search(rb"<\?xml.*?</assembly>", self.program, re.DOTALL)
        self.assertIsNotNone(match, "no manifest in the program")
        manifest = ElementTree.fromstring(match.group(0))
        level = manifest.find(f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
                              f"{ASM_V3}requestedExecutionLevel")
        self.assertEqual((level.get("level"), level.get("uiAccess")), ("asInvoker", "false"))
        settings = manifest.find(f"{ASM_V3}application/{ASM_V3}windowsSettings")
        # Windows 10 reads dpiAwareness and earlier versions dpiAware.
        self.assertEqual(settings.find(f"{SETTINGS_2005}dpiAware").text, "true/pm")
        self.assertEqual(settings.find(f"{SETTINGS_2016}dpiAwareness").text.split(",")[0].strip(), "PerMonitorV2")
        self.assertEqual(manifest.tag, f"{ASM_V1}assembly")


if __name__ == "__main__":
    unittest.main()
