#!/usr/bin/python3
"""Fails when data/config.dat is not what data/make_catalogue.py writes.

The catalogue is generated: an entry edited by hand in config.dat, or a definition changed in
the generator without regenerating the file, shows up here.

Usage: check_generated.py PATH/TO/make_catalogue.py PATH/TO/config.dat
"""

import subprocess
import sys
import tempfile
import os


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    generator, shipped = argv[1], argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, "config.dat")
        subprocess.run([sys.executable, generator, fresh], check=True)
        with open(fresh, "rb") as f:
            expected = f.read()
    with open(shipped, "rb") as f:
        actual = f.read()
    if actual != expected:
        a = actual.split(b"\r\n")
        e = expected.split(b"\r\n")
        for number, (x, y) in enumerate(zip(a, e), 1):
            if x != y:
                print(f"line {number}: file has {x.decode('gbk', 'replace')!r}, "
                      f"generator writes {y.decode('gbk', 'replace')!r}")
                break
        else:
            print(f"file has {len(a)} lines, generator writes {len(e)}")
        print(f"FAILED: {shipped} is out of date; run {generator}")
        return 1
    print(f"{shipped} matches its generator")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
