#!/usr/bin/python3
"""Fails when production code outside a platform folder tests the operating system.

What differs between systems lives in the platform folders (core/platform/, net/platform/,
runtime/platform/): a header of small functions and one implementation a kind of system, which
the build chooses. Everywhere else in the programs' sources (core/, ui/, net/, runtime/, cli/,
app/, messages/) no conditional directive (#if, #ifdef, #ifndef, #elif...) may name a system's
macro: _WIN32, WIN32, _WIN64, __CYGWIN__, __MINGW32__, __MINGW64__, __linux__, __linux, __unix__,
__unix, __APPLE__, __MACH__, the BSDs', Android's, Haiku's, Solaris', or any of Qt's Q_OS_*.
A feature's own macro (SOCK_CLOEXEC, O_CLOEXEC) is not a system and may be tested anywhere.

Usage: check_platform_code.py SOURCE-TREE
"""

import os
import re
import sys

FOLDERS = ["core", "ui", "net", "runtime", "cli", "app", "messages"]
EXTENSIONS = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".mm", ".inc")

CONDITIONAL = re.compile(r"^\s*#\s*(?:if|ifdef|ifndef|elif|elifdef|elifndef)\b(.*)$")
SYSTEM = re.compile(r"\b(?:_WIN32|_WIN64|WIN32|WIN64|_WINDOWS|__WINDOWS__|__CYGWIN__|"
                    r"__MINGW32__|__MINGW64__|__linux__|__linux|linux|__gnu_linux__|__unix__|"
                    r"__unix|unix|__APPLE__|__MACH__|__FreeBSD__|__NetBSD__|__OpenBSD__|"
                    r"__DragonFly__|__ANDROID__|__HAIKU__|__sun|__EMSCRIPTEN__|Q_OS_\w+)\b")
COMMENT = re.compile(r"/\*.*?\*/|//.*$")

# The pattern itself, held against lines of both kinds, so that a slip in it cannot pass every
# file unnoticed.
MUST_FIND = ["#ifdef _WIN32", "#if defined(_WIN32)", "  #  ifndef __APPLE__",
             "#elif defined __linux__ || defined(__FreeBSD__)", "#ifdef Q_OS_WIN",
             "#if defined(Q_OS_MACOS) && QT_VERSION >= 0x060500", "#if !defined(WIN32)",
             "#elifdef __MINGW32__"]
MUST_PASS = ["#ifdef SOCK_CLOEXEC", "#ifndef NOMINMAX", "#define WIN32_LEAN_AND_MEAN",
             "#endif  // _WIN32", "#else  // Q_OS_WIN", "#if 0  // not on _WIN32",
             "#if QT_VERSION >= 0x060500 /* Q_OS_WIN alike */", "const bool win32 = _WIN32;",
             "#include <windows.h>", "#ifdef VARNOMEL_WIN32_STYLE"]


def tests_system(line):
    match = CONDITIONAL.match(line)
    return bool(match) and bool(SYSTEM.search(COMMENT.sub(" ", match.group(1))))


def directives(path):
    """The file's lines with a line continued by a backslash joined to the next, numbered by
    the first."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    number = 0
    while number < len(lines):
        first = number
        text = lines[number]
        while text.endswith("\\") and number + 1 < len(lines):
            number += 1
            text = text[:-1] + " " + lines[number]
        yield first + 1, text
        number += 1


def files(tree):
    for folder in FOLDERS:
        for root, dirs, names in os.walk(os.path.join(tree, folder)):
            dirs.sort()
            for name in sorted(names):
                if name.endswith(EXTENSIONS):
                    path = os.path.join(root, name)
                    yield os.path.relpath(path, tree).replace(os.sep, "/"), path


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    wrong = [line for line in MUST_FIND if not tests_system(line)]
    wrong += [line for line in MUST_PASS if tests_system(line)]
    if wrong:
        for line in wrong:
            print(f"the pattern misjudges: {line}")
        print("FAILED: the check's own pattern is wrong")
        return 1
    tree = argv[1]
    found = []
    count = 0
    inside = 0  # tests of the system inside the platform folders, which must find some
    for relative, path in files(tree):
        count += 1
        in_platform = "platform" in relative.split("/")[:-1]
        for number, line in directives(path):
            if not tests_system(line):
                continue
            if in_platform:
                inside += 1
            else:
                found.append(f"{relative}:{number}: {line.strip()}")
    if count < 100:
        print(f"FAILED: only {count} source files under {tree}: not the source tree")
        return 1
    if inside == 0:
        print("FAILED: no platform folder tests the system either: the check finds nothing")
        return 1
    for line in found:
        print(line)
    if found:
        print(f"FAILED: {len(found)} lines outside the platform folders test the system; "
              "put them behind a function of core/platform/, net/platform/ or runtime/platform/")
        return 1
    print(f"{count} files: the system is tested in the platform folders alone ({inside} places)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
