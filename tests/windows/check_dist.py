#!/usr/bin/python3
"""Checks what a Windows user downloads, in the build's Wine prefix, as a user would use it:

- the portable zip: exactly the expected files, every DLL that a program or a DLL of it loads
  either in the folder or part of Windows; unpacked into C:\\users\\用户\\单位 换算\\, varnomel-cli
  answers, fetches the currency rates from a server on 127.0.0.1 through the folder's libcurl,
  and the window program starts and quits;
- the installer: a silent install (/S) of an older version, for the user alone, with the Start
  menu's shortcut, the uninstaller and its entry in Apps & features; the program starting from the
  installed folder on the user's own copy of config.dat; an upgrade to this version keeping that
  copy, rates.xml and a file of the user's in the program's folder; the uninstaller removing the
  program and nothing of the user's.

The programs run without the build's DLL folders on their PATH: what they load comes from their
own folder. The window program runs on the real Windows platform; it needs an X display (DISPLAY).

Usage: check_dist.py --dist BUILD_DIR/dist --version VERSION --source SOURCE_DIR --wine WINE
                     --makensis MAKENSIS      (WINEPREFIX: the Wine prefix to use)
"""

import argparse
import http.server
import os
import re
import shutil
import struct
import subprocess
import sys
import threading
import time
import unittest
import zipfile

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnomel"
SHORTCUT = "Varnomel 单位换算器.lnk"
OLDER = "3.1.0"  # the version the upgrade starts from
PATIENCE = 120  # seconds that a step under Wine may take before it counts as hung

# The DLLs that Windows has: what the programs import from these needs no file of the folder.
SYSTEM_DLL = re.compile(
    r"^(api-ms-win-.*|advapi32|authz|bcrypt|comctl32|comdlg32|crypt32|d3d9|d3d11|d3d12|dwmapi|"
    r"dwrite|d2d1|dxgi|gdi32|imm32|iphlpapi|kernel32|mpr|msvcrt|netapi32|normaliz|ntdll|ole32|"
    r"oleaut32|secur32|setupapi|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|"
    r"wldap32|ws2_32|wtsapi32|xmllite)\.dll$", re.I)

PORTABLE_FILES = {
    "varnomel.exe", "varnomel-cli.exe", "config.dat",
    "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "platforms/qwindows.dll",
    "imageformats/qjpeg.dll", "qtbase_zh_CN.qm", "libcurl-4.dll",
    "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll",
    "licenses/Qt-LGPL-3.0-only.txt", "licenses/Qt-GPL-3.0-only.txt",
    "licenses/curl-COPYING.txt", "licenses/MinGW-w64-copyright.txt",
}

RATES = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
         "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
         "<gesmes:subject>Reference rates</gesmes:subject>\n"
         "<gesmes:Sender><gesmes:name>European Central Bank</gesmes:name></gesmes:Sender>\n"
         "<Cube><Cube time='%s'>\n"
         "<Cube currency='USD' rate='1.0866'/><Cube currency='JPY' rate='169.54'/>\n"
         "<Cube currency='CNY' rate='7.8551'/></Cube></Cube>\n"
         "</gesmes:Envelope>\n")

args = None  # set by main()


def wine_env():
    env = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    for name in list(env):
        if name.startswith(("WINEPATH", "WINEQT_", "QT_")):
            del env[name]
    return env


def run(*command, check=True, timeout=PATIENCE):
    r = subprocess.run([args.wine] + list(command), capture_output=True, env=wine_env(),
                       timeout=timeout)
    out = r.stdout.decode("utf-8", "replace")
    if check and r.returncode != 0:
        raise AssertionError("%s exited %d: %s %s" % (command, r.returncode, out,
                                                      r.stderr.decode("utf-8", "replace")))
    return r.returncode, out


def windows_variable(name):
    return run("cmd", "/c", "echo %" + name + "%")[1].strip()


def unix_path(windows_path):
    return run("winepath.exe", "-u", windows_path)[1].strip()


def wait_until(condition, what):
    end = time.monotonic() + PATIENCE
    while not condition():
        if time.monotonic() > end:
            raise AssertionError("no " + what + " within %d s" % PATIENCE)
        time.sleep(0.5)


def imports(path):
    """The DLL names that a PE file imports."""
    r = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], capture_output=True,
                       text=True, check=True)
    return re.findall(r"DLL Name: (\S+)", r.stdout)


def ico_images(path):
    """(size, bytes) of each picture of an .ico file."""
    with open(path, "rb") as f:
        data = f.read()
    _, _, count = struct.unpack("<HHH", data[:6])
    images = []
    for i in range(count):
        width, _, _, _, _, _, length, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        images.append((width or 256, data[offset:offset + length]))
    return images


def files_under(folder):
    found = set()
    for d, _, names in os.walk(folder):
        for n in names:
            found.add(os.path.relpath(os.path.join(d, n), folder).replace(os.sep, "/"))
    return found


def start_window_program(exe):
    """Starts the window program, waits for its main window and quits it with Ctrl+Q, as its
    keyboard table says; returns the exit status."""
    program = subprocess.Popen([args.wine, exe], env=wine_env(), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = []

        def shown():
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Varnomel v"],
                               capture_output=True, text=True)
            window[:] = r.stdout.split()
            return bool(window) or program.poll() is not None

        wait_until(shown, "main window of " + exe)
        if program.poll() is not None:
            raise AssertionError("%s ended (%d) before its window showed" % (exe, program.poll()))
        subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], capture_output=True)
        subprocess.run(["xdotool", "key", "--window", window[0], "ctrl+q"], check=True,
                       stderr=subprocess.DEVNULL)
        try:
            return program.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            # Wine may not have given the window the keyboard yet: once more.
            subprocess.run(["xdotool", "key", "--window", window[0], "ctrl+q"], check=True,
                       stderr=subprocess.DEVNULL)
            return program.wait(PATIENCE)
    finally:
        if program.poll() is None:
            program.kill()


class RatesServer:
    """Serves one rates document on 127.0.0.1 and counts the requests."""

    def __init__(self):
        body = (RATES % time.strftime("%Y-%m-%d", time.gmtime(time.time() - 86400))).encode()
        self.requests = 0
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                outer.requests += 1
                self.send_response(200)
                self.send_header("Content-Type", "text/xml")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *_):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self):
        return "http://127.0.0.1:%d/eurofxref-daily.xml" % self.server.server_address[1]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def with_rates_address(config, url):
    """config.dat's bytes (GBK, CR LF) with 汇率地址 set in 通用设置."""
    section = "[通用设置]\r\n".encode("gbk")
    assert section in config
    return config.replace(section, section + ("汇率地址=%s\r\n" % url).encode("gbk"), 1)


class Dist(unittest.TestCase):
    """Run in the order of their names: the installer's cases build on each other."""

    @classmethod
    def setUpClass(cls):
        cls.name = "varnomel-%s-windows-x64" % args.version
        cls.zip = os.path.join(args.dist, cls.name + ".zip")
        cls.setup = os.path.join(args.dist, "varnomel-%s-setup.exe" % args.version)
        for f in (cls.zip, cls.setup):
            if not os.path.isfile(f):
                raise unittest.SkipTest("%s is missing: `cmake --build BUILD_DIR --target dist` "
                                        "makes it" % f)
        if not os.environ.get("DISPLAY"):
            raise unittest.SkipTest("no X display for the window program (scripts/windows.sh "
                                    "starts Xvfb)")
        cls.drive = unix_path("C:\\")
        cls.appdata = unix_path(windows_variable("APPDATA"))
        cls.programs = unix_path(windows_variable("LOCALAPPDATA") + "\\Programs\\Varnomel")
        cls.menu = os.path.join(cls.appdata, "Microsoft", "Windows", "Start Menu", "Programs")

    def test_0_zip_holds_the_portable_folder_and_all_it_loads(self):
        with zipfile.ZipFile(self.zip) as z:
            names = {n for n in z.namelist() if not n.endswith("/")}
        self.assertEqual(sorted(names), sorted(self.name + "/" + f for f in PORTABLE_FILES))
        folder = os.path.join(os.path.dirname(self.setup), "stage", self.name)
        present = {f.lower() for f in PORTABLE_FILES if "/" not in f}
        for f in sorted(PORTABLE_FILES):
            if f.endswith((".exe", ".dll")):
                for dll in imports(os.path.join(folder, f)):
                    self.assertTrue(dll.lower() in present or SYSTEM_DLL.match(dll),
                                    "%s loads %s, which is neither in the folder nor Windows'"
                                    % (f, dll))

    def test_1_programs_carry_their_icon_version_and_manifest(self):
        folder = os.path.join(os.path.dirname(self.setup), "stage", self.name)
        for exe, description in (("varnomel.exe", "Varnomel 单位换算器"),
                                 ("varnomel-cli.exe", "Varnomel 单位换算器（命令行）")):
            with open(os.path.join(folder, exe), "rb") as f:
                data = f.read()
            # The version block's texts are UTF-16; the manifest is the XML as written.
            for text in ("FileDescription", description, args.version, "OriginalFilename"):
                self.assertIn(text.encode("utf-16-le"), data, exe)
            self.assertIn(b"<dpiAwareness", data, exe)
            self.assertIn(b"PerMonitorV2", data, exe)
            self.assertIn(b"Microsoft.Windows.Common-Controls", data, exe)
            self.assertIn(b'requestedExecutionLevel level="asInvoker"', data, exe)
            self.assertNotIn(b"activeCodePage", data, exe)
            # Each picture of the program's icon, as Explorer shows the file.
            for size, image in ico_images(os.path.join(args.source, "assets", "icons",
                                                       "varnomel.ico")):
                self.assertIn(image, data, "%s: the %d px icon" % (exe, size))

    def test_2_portable_folder_works_from_a_chinese_folder_with_a_blank(self):
        folder = os.path.join(self.drive, "users", "用户", "单位 换算")
        shutil.rmtree(os.path.dirname(folder), ignore_errors=True)
        os.makedirs(folder)
        with zipfile.ZipFile(self.zip) as z:
            for member in z.infolist():
                if member.is_dir():
                    continue
                target = os.path.join(folder, member.filename.split("/", 1)[1])
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with z.open(member) as src, open(target, "wb") as dst:
                    shutil.copyfileobj(src, dst)
        cli = os.path.join(folder, "varnomel-cli.exe")
        _, out = run(cli, "where")
        self.assertEqual(out.splitlines(),
                         ["C:\\users\\用户\\单位 换算\\config.dat",
                          "portable: the config.dat beside the program"])
        _, out = run(cli, "convert", "长度", "1", "米")
        self.assertIn("千米(公里)\t0.001", out.splitlines())

        server = RatesServer()
        try:
            config = os.path.join(folder, "config.dat")
            with open(config, "rb") as f:
                shipped = f.read()
            with open(config, "wb") as f:
                f.write(with_rates_address(shipped, server.url()))
            status, out = run(cli, "rates", "--update", check=False)
            self.assertEqual(status, 0, out)
            self.assertEqual(server.requests, 1)
            self.assertTrue(os.path.isfile(os.path.join(folder, "rates.xml")))
            _, out = run(cli, "rates")
            self.assertTrue(any(line.startswith("USD\t") for line in out.splitlines()), out)
        finally:
            server.close()

        self.assertEqual(start_window_program(os.path.join(folder, "varnomel.exe")), 0)

    def test_3_installer_installs_an_older_version_for_the_user(self):
        older = os.path.join(args.dist, "stage", "varnomel-%s-setup.exe" % OLDER)
        subprocess.run(
            [args.makensis, "-V1", "-INPUTCHARSET", "UTF8", "-DVERSION=" + OLDER,
             "-DVERSION_NUMBERS=%s.0" % OLDER, "-DFILES=" + os.path.join(args.dist, "stage", "nsis"),
             "-DICON=" + os.path.join(args.source, "assets", "icons", "varnomel.ico"),
             "-DOUTFILE=" + older, os.path.join(args.source, "packaging", "windows", "varnomel.nsi")],
            check=True)
        shutil.rmtree(self.programs, ignore_errors=True)
        shutil.rmtree(os.path.join(self.appdata, "varnomel"), ignore_errors=True)
        run(older, "/S")
        installed = files_under(self.programs)
        expected = {"bin/" + f for f in PORTABLE_FILES if f != "config.dat"}
        expected |= {"share/varnomel/config.dat", "uninstall.exe"}
        self.assertEqual(sorted(installed), sorted(expected))
        self.assertTrue(os.path.isfile(os.path.join(self.menu, SHORTCUT)), self.menu)
        _, out = run("reg", "query", UNINSTALL_KEY)
        self.assertRegex(out, r"DisplayVersion\s+REG_SZ\s+%s" % re.escape(OLDER))
        self.assertRegex(out, r"UninstallString\s+REG_SZ\s+\"C:\\users\\[^\\]+\\AppData\\Local"
                              r"\\Programs\\Varnomel\\uninstall.exe\"")

        # The installed program works on the user's own copy, made from the shipped one.
        _, out = run(os.path.join(self.programs, "bin", "varnomel-cli.exe"), "where")
        self.assertRegex(out.splitlines()[0], r"^C:\\users\\[^\\]+\\AppData\\Roaming\\varnomel"
                                              r"\\config.dat$")
        self.assertTrue(out.splitlines()[1].startswith("installed"), out)
        # The first start makes the copy, from the shipped catalogue, which here names a rates
        # server on this machine.
        shipped = os.path.join(self.programs, "share", "varnomel", "config.dat")
        server = RatesServer()
        try:
            with open(shipped, "rb") as f:
                catalogue = with_rates_address(f.read(), server.url())
            with open(shipped, "wb") as f:
                f.write(catalogue)
            self.assertEqual(
                start_window_program(os.path.join(self.programs, "bin", "varnomel.exe")), 0)
        finally:
            server.close()
        own = os.path.join(self.appdata, "varnomel", "config.dat")
        with open(own, "rb") as f:
            mine = f.read()
        # The day of the rates fetch is the one line the program may have added since.
        attempt = re.compile("汇率获取日期=[0-9-]*\r\n".encode("gbk"))
        self.assertEqual(attempt.sub(b"", mine), catalogue)

    def test_4_upgrade_keeps_the_users_files(self):
        own = os.path.join(self.appdata, "varnomel", "config.dat")
        with open(own, "ab") as f:
            f.write(b"\r\n[edited]\r\nkept=1\r\n")
        with open(own, "rb") as f:
            edited = f.read()
        rates = os.path.join(self.appdata, "varnomel", "rates.xml")
        with open(rates, "w") as f:
            f.write(RATES % "2020-01-02")
        notes = os.path.join(self.programs, "bin", "notes.txt")
        with open(notes, "w") as f:
            f.write("mine\n")
        # A file of the program lost since: the upgrade lays every file anew.
        os.remove(os.path.join(self.programs, "bin", "Qt6Gui.dll"))

        run(self.setup, "/S")
        _, out = run("reg", "query", UNINSTALL_KEY)
        self.assertRegex(out, r"DisplayVersion\s+REG_SZ\s+%s" % re.escape(args.version))
        self.assertTrue(os.path.isfile(os.path.join(self.programs, "bin", "Qt6Gui.dll")))
        with open(own, "rb") as f:
            self.assertEqual(f.read(), edited)
        with open(rates) as f:
            self.assertIn("2020-01-02", f.read())
        self.assertTrue(os.path.isfile(notes))
        self.assertEqual(start_window_program(os.path.join(self.programs, "bin", "varnomel.exe")), 0)

    def test_5_uninstaller_removes_the_program_and_nothing_of_the_users(self):
        own = os.path.join(self.appdata, "varnomel", "config.dat")
        with open(own, "rb") as f:
            before = f.read()
        # The uninstaller copies itself away and runs from there: the call returns at once.
        run(os.path.join(self.programs, "uninstall.exe"), "/S")
        wait_until(lambda: not os.path.exists(os.path.join(self.programs, "uninstall.exe")),
                   "uninstall")
        wait_until(lambda: run("reg", "query", UNINSTALL_KEY, check=False)[0] != 0,
                   "removed entry in Apps & features")
        self.assertEqual(sorted(files_under(self.programs)), ["bin/notes.txt"])
        self.assertFalse(os.path.exists(os.path.join(self.menu, SHORTCUT)))
        with open(own, "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertTrue(os.path.isfile(os.path.join(self.appdata, "varnomel", "rates.xml")))


def main():
    global args
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--makensis", required=True)
    args, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
