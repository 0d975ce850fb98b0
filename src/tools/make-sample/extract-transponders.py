#!/usr/bin/env python3
"""Extracts a few satellites' DVB-S transponders from Debian's dtv-scan-tables into the small data file that
make-sample turns into the bundled sample database. Run once; the output is committed.

    python3 extract-transponders.py > ../../../resources/sample-transponders.txt
"""
import sys

ROOT = "/usr/share/dvb/dvb-s/"
# (scan file, name shown by the receiver, position in tenths of a degree, E/W, transponders taken)
SATELLITES = [
    ("Hotbird-13.0E", "Hotbird 13E", 130, "E", 18),
    ("Astra-1L-19.2E", "Astra 19.2E", 192, "E", 18),
    ("Astra-28.2E", "Astra 28.2E", 282, "E", 14),
    ("Eutelsat-5-West-A-5.0W", "Eutelsat 5W", 50, "W", 12),
    ("Nilesat101+102-7.0W", "Nilesat 7W", 70, "W", 12),
    ("Turksat-42.0E", "Turksat 42E", 420, "E", 10),
]


def channels(path):
    block = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                if block:
                    yield block
                block = {}
            elif "=" in line and block is not None:
                k, v = (s.strip() for s in line.split("=", 1))
                block[k] = v
    if block:
        yield block


def main():
    out = sys.stdout
    out.write("# Transponders of the orbedit sample database, extracted from Debian's dtv-scan-tables\n")
    out.write("# (/usr/share/dvb/dvb-s, LGPL-2.1+, see sample-transponders.LICENSE) by\n")
    out.write("# src/tools/make-sample/extract-transponders.py.\n")
    out.write("# S;name;position in tenths of a degree;E|W\n")
    out.write("# T;frequency kHz;H|V;symbol rate kS/s;FEC (1/2 2/3 3/4 5/6 7/8 AUTO)\n")
    for scan, name, pos, ew, count in SATELLITES:
        out.write(f"S;{name};{pos};{ew}\n")
        seen = set()
        taken = 0
        for ch in channels(ROOT + scan):
            freq = int(ch.get("FREQUENCY", "0"))
            pol = ch.get("POLARIZATION", "HORIZONTAL")[0]
            if pol not in "HV" or freq in seen or not 10700000 <= freq <= 12750000:
                continue
            seen.add(freq)
            sr = int(ch.get("SYMBOL_RATE", "27500000")) // 1000
            fec = ch.get("INNER_FEC", "AUTO").upper()
            out.write(f"T;{freq};{pol};{sr};{fec}\n")
            taken += 1
            if taken == count:
                break


if __name__ == "__main__":
    main()
