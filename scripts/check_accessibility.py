#!/usr/bin/python3
"""Lists every control of the running program that takes the keyboard focus but has no name for
a screen reader, as the accessibility bus (AT-SPI) shows them. Run by check_accessibility.sh,
which starts the program under Xvfb with the bus; this walks the main window, then opens each
other window by keyboard (F10 or Alt+H and the menu item's letter, Ctrl+H for the history)
and walks it too.
Exit status 1 when a control without a name was found."""
import subprocess
import sys
import time

import pyatspi

PROGRAM = "varnomel"


def key(*keys):
    # One key at a time, with time for a menu or window to appear before the next.
    for k in keys:
        subprocess.run(["xdotool", "key", k], check=True)
        time.sleep(0.6)


def program():
    deadline = time.time() + 20
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == PROGRAM:
                return app
        time.sleep(0.3)
    sys.exit("the program did not appear on the accessibility bus")


def frame(app, title):
    deadline = time.time() + 10
    while time.time() < deadline:
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.name == title and \
                    child.getState().contains(pyatspi.STATE_SHOWING):
                return child
        time.sleep(0.3)
    sys.exit(f"no window titled {title!r} was shown")


def nameless(node, path, found, seen):
    if node is None:
        return
    state = node.getState()
    if not state.contains(pyatspi.STATE_SHOWING):
        return
    role = node.getRoleName()
    where = f"{path}/{role}"
    seen.append(where)
    if state.contains(pyatspi.STATE_FOCUSABLE) and not (node.name or "").strip():
        found.append(where)
    for i in range(min(node.childCount, 2000)):
        nameless(node.getChildAtIndex(i), where, found, seen)


def check(window, title, found):
    seen = []
    nameless(window, title, found, seen)
    print(f"{title}: {len(seen)} controls shown")


def main():
    app = program()
    found = []
    check(frame(app, "Varnomel v3.2 Final"), "main window", found)
    for opening, title, pages in (
            (["F10", "o"], "Options", 3),
            (["F10", "m"], "Unit-Manager", 1),
            (["F10", "i"], "Instant Calculator", 1),
            (["alt+h", "a"], "About", 1),
            (["ctrl+h"], "历史", 1)):
        key(*opening)
        window = frame(app, title)
        if title == "Unit-Manager":
            # A category loaded: Shift+Tab from the grid reaches the category buttons.
            key("shift+Tab", "space")
        for page in range(pages):
            check(window, f"{title} page {page + 1}" if pages > 1 else title, found)
            if page + 1 < pages:
                key("ctrl+Tab")
        key("Escape")
        if title == "Unit-Manager":
            time.sleep(0.3)
    for where in found:
        print("focusable without a name:", where)
    print(f"{len(found)} focusable controls without a name")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
