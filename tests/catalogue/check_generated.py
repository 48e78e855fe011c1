#!/usr/bin/python3
"""Fails when a generated file of the tree is not what its generator writes.

data/config.dat, data/unit_symbols.cpp, data/unit_aliases.cpp, data/unit_rules.cpp and
data/unit_english.cpp come from data/make_catalogue.py, core/text/pinyin_table.cpp from
data/make_pinyin.py: a file edited by hand, or a generator changed without running it again, shows
up here.

The generator is run with a path in a temporary directory named like the first file; every file
it is to write there is compared with the committed one of the same name.

Usage: check_generated.py PATH/TO/GENERATOR COMMITTED-FILE [COMMITTED-FILE ...]
"""

import os
import subprocess
import sys
import tempfile


def first_difference(actual, expected):
    a = actual.splitlines(keepends=True)
    e = expected.splitlines(keepends=True)
    for number, (x, y) in enumerate(zip(a, e), 1):
        if x != y:
            return (f"line {number}: file has {x.decode('gbk', 'replace')!r}, "
                    f"generator writes {y.decode('gbk', 'replace')!r}")
    return f"file has {len(a)} lines, generator writes {len(e)}"


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    generator, committed = argv[1], argv[2:]
    stale = []
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, os.path.basename(committed[0]))
        subprocess.run([sys.executable, generator, fresh], check=True)
        for path in committed:
            with open(os.path.join(tmp, os.path.basename(path)), "rb") as f:
                expected = f.read()
            with open(path, "rb") as f:
                actual = f.read()
            if actual != expected:
                print(f"{path}: {first_difference(actual, expected)}")
                stale.append(path)
            else:
                print(f"{path} matches its generator")
    if stale:
        print(f"FAILED: out of date: {' '.join(stale)}; run {generator}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
