#!/usr/bin/python3
"""Writes the translations of a Qt .ts file as a C++ table for a program that links no Qt.

Every message with a finished translation becomes one row (context, source, translation), sorted
by the UTF-8 bytes of context and source, as translations/english.h declares them. A message with
plural forms (%n) is left out: the table has one English per text, and only the windows count.

Usage: ts_table.py TS_FILE OUTPUT.cpp
"""

import sys
import xml.etree.ElementTree as ET


def cpp_string(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        else:
            out.append(ch)
    # A string literal split after each escape would be needed for hex escapes; none are used.
    return '"' + "".join(out) + '"'


def rows(path):
    found = []
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            if message.get("numerus") == "yes":
                continue
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                continue
            if not translation.text:
                continue
            found.append((name, message.findtext("source", ""), translation.text))
    found.sort(key=lambda r: (r[0].encode("utf-8"), r[1].encode("utf-8")))
    return found


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    lines = ["// Written by translations/ts_table.py from varnomel_en.ts at build time.",
             '#include "translations/english.h"', "", "namespace varnomel::messages {", "",
             "const EnglishText kEnglishTexts[] = {"]
    table = rows(argv[1])
    for context, source, english in table:
        lines.append(f"    {{{cpp_string(context)}, {cpp_string(source)}, {cpp_string(english)}}},")
    if not table:
        lines.append('    {"", "", ""},')
    lines += ["};", f"const std::size_t kEnglishTextCount = {len(table)};", "",
              "}  // namespace varnomel::messages", ""]
    with open(argv[2], "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
