#!/usr/bin/python3
"""Checks an installed Varnomel: the files of the usual layout, the desktop entry, the icons, the
AppStream data, the manual pages and the package's documents.

Usage:
    check_install.py --build BUILD_DIR --source SOURCE_DIR [--exe-suffix .exe]
        installs the build twice, with `cmake --install` into a prefix of its own and with
        DESTDIR and the prefix /usr, and checks both trees
        (a build configured with VARNOMEL_PORTABLE=ON is installed as one folder and checked as
        such)
    check_install.py --deb PACKAGE.deb --source SOURCE_DIR --version VERSION
        checks the files of a Debian package (prefix /usr)

Needs desktop-file-validate (desktop-file-utils), appstreamcli (appstream) and man (man-db).
"""

import argparse
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

APP_ID = "io.github.varnomel.Varnomel"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def expected_files(gui):
    files = {
        "bin/varnomel-cli",
        "share/varnomel/config.dat",
        "share/man/man1/varnomel-cli.1.gz",
        "share/doc/varnomel/changelog.gz",
        "share/doc/varnomel/copyright",
    }
    if gui:
        files |= {
            "bin/varnomel",
            "share/applications/%s.desktop" % APP_ID,
            "share/metainfo/%s.metainfo.xml" % APP_ID,
            "share/man/man1/varnomel.1.gz",
            "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
        }
        files |= {"share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in ICON_SIZES}
    return files


def require(case, name, package):
    path = shutil.which(name)
    if not path:
        case.fail("%s is not installed (Debian package '%s'; scripts/setup.sh installs it)"
                  % (name, package))
    return path


def png_size(path):
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def read_desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            if group == "[Desktop Entry]" and "=" in line:
                k, v = line.split("=", 1)
                keys[k.strip()] = v.strip()
    return keys


def valid_desktop_entry(case, entry):
    """The keys of a desktop entry that desktop-file-validate passes without a word."""
    validate = require(case, "desktop-file-validate", "desktop-file-utils")
    r = subprocess.run([validate, entry], capture_output=True, text=True)
    case.assertEqual((r.returncode, r.stdout + r.stderr), (0, ""), entry)
    return read_desktop_entry(entry)


def cli_commands_and_options(cli):
    """The commands and --options that `varnomel-cli --help` names."""
    out = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True).stdout
    commands = set(re.findall(r"^(?:usage:)?\s*varnomel-cli (\w[\w-]*)", out, re.M))
    options = set(re.findall(r"--([a-z][a-z-]*)", out))
    return commands, options


class Tree:
    """An installed tree: the files under root + prefix, as the program sees them at prefix."""

    def __init__(self, label, root, prefix, source, version, gui):
        self.label, self.root, self.prefix = label, root, prefix
        self.source, self.version, self.gui = source, version, gui

    def path(self, rel):
        return os.path.join(self.root + self.prefix, rel)

    def files(self):
        top = self.root + self.prefix
        found = set()
        for d, _, names in os.walk(top):
            for n in names:
                found.add(os.path.relpath(os.path.join(d, n), top))
        return found


class InstalledTree(unittest.TestCase):
    trees = []  # filled by main()

    def each(self, check, gui_only=False):
        """Runs check(tree) on every tree, each failure reported with its tree's name."""
        for tree in self.trees:
            if gui_only and not tree.gui:
                continue
            with self.subTest(tree=tree.label):
                check(tree)

    def test_files_are_the_usual_layout_and_nothing_else(self):
        def check(t):
            found, expected = t.files(), expected_files(t.gui)
            self.assertEqual(sorted(expected - found), [], "missing")
            self.assertEqual(sorted(found - expected), [], "not expected")
            for program in ("varnomel", "varnomel-cli") if t.gui else ("varnomel-cli",):
                self.assertTrue(os.access(t.path("bin/" + program), os.X_OK), program)
            with open(t.path("share/varnomel/config.dat"), "rb") as a, \
                    open(os.path.join(t.source, "data/config.dat"), "rb") as b:
                self.assertEqual(a.read(), b.read(), "the shipped catalogue")

        self.each(check)

    def test_icons_have_the_size_of_their_folder(self):
        def check(t):
            for s in ICON_SIZES:
                rel = "share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID)
                self.assertEqual(png_size(t.path(rel)), (s, s), rel)
            svg = ET.parse(t.path("share/icons/hicolor/scalable/apps/%s.svg" % APP_ID)).getroot()
            self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")
            self.assertIn("viewBox", svg.attrib)

        self.each(check, gui_only=True)

    def test_desktop_entry_starts_the_installed_program_and_names_its_icon(self):
        def check(t):
            keys = valid_desktop_entry(self, t.path("share/applications/%s.desktop" % APP_ID))
            # The prefix as the installed files see it, never the staging folder.
            self.assertEqual(keys["Exec"].strip('"'), t.prefix + "/bin/varnomel")
            self.assertEqual(keys["Icon"], APP_ID, "an icon name, not a path")

        self.each(check, gui_only=True)

    def test_appstream_data_is_valid_and_describes_this_release(self):
        appstreamcli = require(self, "appstreamcli", "appstream")

        def check(t):
            data = t.path("share/metainfo/%s.metainfo.xml" % APP_ID)
            r = subprocess.run([appstreamcli, "validate", "--no-net", data], capture_output=True,
                               text=True)
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
            root = ET.parse(data).getroot()
            self.assertEqual(root.findtext("id"), APP_ID)
            self.assertEqual(root.findtext("launchable"), APP_ID + ".desktop")
            self.assertEqual(root.find("releases/release").get("version"), t.version)
            for binary in root.findall("provides/binary"):
                self.assertTrue(os.path.exists(t.path("bin/" + binary.text)), binary.text)

        self.each(check, gui_only=True)

    def test_manual_pages_format_without_warnings_and_cover_every_command(self):
        man = require(self, "man", "man-db")
        env = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")

        def check(t):
            pages = ["varnomel-cli"] + (["varnomel"] if t.gui else [])
            for page in pages:
                path = t.path("share/man/man1/%s.1.gz" % page)
                # What lintian runs on every manual page.
                r = subprocess.run([man, "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", path],
                                   capture_output=True, text=True, env=env)
                self.assertEqual((r.returncode, r.stderr), (0, ""), page)
                with gzip.open(path, "rt", encoding="utf-8") as f:
                    text = f.read()
                self.assertIn('"Varnomel %s"' % t.version, text.splitlines()[1], page)
            with gzip.open(t.path("share/man/man1/varnomel-cli.1.gz"), "rt",
                           encoding="utf-8") as f:
                text = f.read()
            commands, options = cli_commands_and_options(t.path("bin/varnomel-cli"))
            self.assertGreaterEqual(len(commands), 3)
            # Each has an entry of its own: a paragraph that starts with its name in bold.
            for c in commands:
                self.assertTrue(re.search(r'\n\.BI? "?%s\b' % re.escape(c), text), "command " + c)
            for o in options:
                self.assertTrue(re.search(r"\n\.B[IR]? \\-\\-%s\b" % re.escape(o), text),
                                "option --" + o)

        self.each(check)

    def test_package_documents(self):
        def check(t):
            with gzip.open(t.path("share/doc/varnomel/changelog.gz"), "rt",
                           encoding="utf-8") as f:
                first = f.readline()
            self.assertTrue(first.startswith("varnomel (%s) " % t.version), first)
            with open(t.path("share/doc/varnomel/copyright"), encoding="utf-8") as f:
                self.assertIn("Copyright:", f.read())

        self.each(check)


class PortableFolder(unittest.TestCase):
    """A build configured with VARNOMEL_PORTABLE=ON: everything side by side in one folder."""

    build = folder = source = None  # set by main()
    gui = True
    exe = ""  # the programs' file name ending: ".exe" on Windows

    def test_files_are_side_by_side(self):
        expected = {"varnomel-cli" + self.exe, "config.dat"}
        found = Tree("", "", self.folder, None, None, self.gui).files()
        if self.exe:
            # Windows: no desktop entry nor icon files (the icon is inside the program), but the
            # DLLs the programs load, Qt's texts and the licences, which
            # tests/windows/check_dist.py names one by one.
            found = {f for f in found if not re.match(r".*\.(dll|qm)$|licenses/", f)}
            if self.gui:
                expected.add("varnomel.exe")
        elif self.gui:
            expected |= {"varnomel" + self.exe, "varnomel.png",
                         "share/applications/%s.desktop" % APP_ID}
            expected |= {"share/icons/hicolor/%dx%d/apps/varnomel.png" % (s, s)
                         for s in (48, 128, 256)}
        self.assertEqual(sorted(found), sorted(expected))

    def test_desktop_entry_names_the_folder(self):
        if not self.gui:
            self.skipTest("no program")
        if self.exe:
            self.skipTest("Windows has no desktop entries")
        keys = valid_desktop_entry(
            self, os.path.join(self.folder, "share/applications/%s.desktop" % APP_ID))
        self.assertEqual(keys["Exec"].strip('"'), os.path.join(self.folder, "varnomel"))
        self.assertEqual(keys["Icon"], os.path.join(self.folder, "varnomel.png"))

    def test_installing_again_keeps_an_edited_catalogue(self):
        catalogue = os.path.join(self.folder, "config.dat")
        with open(catalogue, "ab") as f:
            f.write(b"\r\n[edited]\r\nkept=1\r\n")
        with open(catalogue, "rb") as f:
            edited = f.read()
        install(self.build, self.folder)
        with open(catalogue, "rb") as f:
            self.assertEqual(f.read(), edited)


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"%s:[A-Z]+=(.*)$" % re.escape(name), line.rstrip("\n"))
            if m:
                return m.group(1)
    return None


def install(build, prefix, destdir=None):
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir:
        env["DESTDIR"] = destdir
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], env=env, check=True,
                   stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build")
    parser.add_argument("--deb")
    parser.add_argument("--source", required=True)
    parser.add_argument("--version")
    parser.add_argument("--exe-suffix", default="", help="the programs' file name ending")
    args, rest = parser.parse_known_args()
    with tempfile.TemporaryDirectory() as tmp:
        suite = "InstalledTree"
        if args.build:
            version = cache_value(args.build, "CMAKE_PROJECT_VERSION")
            gui = cache_value(args.build, "VARNOMEL_BUILD_GUI") not in ("OFF", "FALSE", "0")
        if args.build and cache_value(args.build, "VARNOMEL_PORTABLE") in ("ON", "TRUE", "1"):
            suite = "PortableFolder"
            PortableFolder.build, PortableFolder.source, PortableFolder.gui = \
                args.build, args.source, gui
            PortableFolder.exe = args.exe_suffix
            PortableFolder.folder = os.path.join(tmp, "My Apps", "Varnomel")
            install(args.build, PortableFolder.folder)
        elif args.build:
            # A prefix with a blank in it, as a home folder may have.
            own = os.path.join(tmp, "my apps", "usr")
            install(args.build, own)
            stage = os.path.join(tmp, "stage")
            install(args.build, "/usr", destdir=stage)
            InstalledTree.trees = [Tree("--prefix", "", own, args.source, version, gui),
                                   Tree("DESTDIR", stage, "/usr", args.source, version, gui)]
        elif args.deb:
            if not args.version:
                parser.error("--deb needs --version")
            root = os.path.join(tmp, "deb")
            subprocess.run(["dpkg-deb", "-x", args.deb, root], check=True)
            InstalledTree.trees = [Tree("package", root, "/usr", args.source, args.version, True)]
        else:
            parser.error("give --build or --deb")
        unittest.main(argv=[sys.argv[0]] + rest, defaultTest=suite, verbosity=2)


if __name__ == "__main__":
    sys.exit(main())
