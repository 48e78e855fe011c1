#!/usr/bin/python3
"""Fails when the translation file is not what lupdate makes of the sources, or a text has no
English.

lupdate runs over a copy of the file (translations/update.sh, the project's one way to run it): a
text in the sources that the file lacks comes in as new and unfinished, one the file holds but the
sources no longer have is dropped, and either way the copy differs from the file. Then every
message must have a finished, non-empty translation with the same %1, %2, ... as its source (each
of its plural forms, for a text with %n).

Usage: check_translations.py UPDATE_SCRIPT TS_FILE
"""

import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def placeholders(text):
    return sorted(set(re.findall(r"%\d", text or "")))


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    update, ts = argv[1], argv[2]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, os.path.basename(ts))
        shutil.copyfile(ts, copy)
        run = subprocess.run(["bash", update, copy], capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"lupdate failed:\n{run.stdout}{run.stderr}")
        with open(ts, encoding="utf-8") as f:
            kept = f.read().splitlines()
        with open(copy, encoding="utf-8") as f:
            fresh = f.read().splitlines()
        if kept != fresh:
            diff = difflib.unified_diff(kept, fresh, "committed", "lupdate", lineterm="", n=2)
            problems.append("the sources' texts differ from the translation file "
                            "(run translations/update.sh and translate the new texts):\n" +
                            "\n".join(diff))
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            source = message.findtext("source", "")
            translation = message.find("translation")
            if translation is None or translation.get("type"):
                problems.append(f"{name}: no English for {source!r}")
                continue
            # A text with %n has its English in plural forms, every one of them wanted.
            if message.get("numerus") == "yes":
                english = [form.text for form in translation.iter("numerusform")]
            else:
                english = [translation.text]
            if not english or not all(english):
                problems.append(f"{name}: no English for {source!r}")
                continue
            for text in english:
                if placeholders(text) != placeholders(source):
                    problems.append(f"{name}: {source!r} and {text!r} differ in their %N")
    for problem in problems:
        print(problem)
    print(f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
