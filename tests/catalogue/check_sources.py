#!/usr/bin/python3
"""Fails when code decides for itself where a category's units come from or how they convert.

The category source (core/catalogue/categorysource.*) is the one place that says whether a
category shows the currencies, and the rules (core/catalogue/conversionrule.*, with the shipped
ones in data/) the one place that says how a unit converts: a temperature scale is found by its
name, never by a unit index or a category number. So, in every source file of the tree but data/:
- no name of the removed pinned scales and categories (kCelsius ... kRankine, kTemperatureCategory,
  the per-category switches ConvertsByFormulas, byFormulas, byRates, ConvertsByRates,
  ShowsCurrencies, the TemperatureScale table);
- kCurrencyCategory, the currencies' slot, only where it is defined and where the category source
  and the currency category (core/money/rates.*) use it.

Usage: check_sources.py SOURCE-TREE
"""

import os
import re
import sys

FOLDERS = ["core", "ui", "cli", "messages", "runtime", "app", "net", "tests", "bench"]
EXTENSIONS = (".cpp", ".h")

PINNED = re.compile(r"\b(kCelsius|kKelvin|kReaumur|kFahrenheit|kRankine|kTemperatureCategory|"
                    r"ConvertsByFormulas|byFormulas|byRates|ConvertsByRates|ShowsCurrencies|"
                    r"TemperatureScale|FindTemperatureScale|CelsiusFromScale|ScaleFromCelsius)\b"
                    r"|catalogue/temperature\.h")
SLOT = re.compile(r"\bkCurrencyCategory\b")
# Where the currencies' slot may be named: its definition, the source that decides, the currency
# category that numbers its units, and the tests, which may address the shipped slot.
SLOT_ALLOWED = ("core/catalogue/catalogue.h", "core/catalogue/categorysource.",
                "core/money/rates.", "tests/", "bench/")


def files(tree):
    for folder in FOLDERS:
        for root, _, names in os.walk(os.path.join(tree, folder)):
            for name in sorted(names):
                if name.endswith(EXTENSIONS):
                    path = os.path.join(root, name)
                    yield os.path.relpath(path, tree).replace(os.sep, "/"), path


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    tree = argv[1]
    found = []
    count = 0
    for relative, path in files(tree):
        count += 1
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if PINNED.search(line):
                    found.append(f"{relative}:{number}: {line.strip()}")
                elif SLOT.search(line) and not relative.startswith(SLOT_ALLOWED):
                    found.append(f"{relative}:{number}: {line.strip()}")
    if count < 100:
        print(f"FAILED: only {count} source files under {tree}: not the source tree")
        return 1
    for line in found:
        print(line)
    if found:
        print(f"FAILED: {len(found)} lines decide a category's source or a scale by number")
        return 1
    print(f"{count} files: every category's source and every scale come from one place")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
