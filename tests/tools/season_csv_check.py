#!/usr/bin/env python3
"""Reads the season.csv of `veltora page` back with Python's csv module.

Writes a util directory with the standings reports of two races (hostile names among them,
in Windows-1252), a state file on race 3 and the player's truck, runs the command on it and
checks every row that the csv module reads against the standings written.

usage: season_csv_check.py COMMAND... (e.g. build/native/tools/veltora page)
"""
import csv
import os
import struct
import subprocess
import sys
import tempfile

HEADER = ["position", "number", "name", "points", "laps completed", "laps led", "starts",
          "wins", "poles", "top 5", "top 10", "best", "worst"]

# name, number, points, starts, wins, poles, laps completed, laps led, top 5, top 10, best, worst
RACE_1 = [
    ('Tom & "Jerry" O\'Neil', 7, 185, 1, 1, 0, 150, 80, 1, 1, 1, 1),
    ("<script>alert(1)</script>", 3, 175, 1, 0, 1, 150, 40, 1, 1, 2, 2),
    ("Smith, Jr.", 105, 165, 1, 0, 0, 150, 0, 1, 1, 3, 3),
    ("Jos\u00e9 M\u20acller", 12, 160, 1, 0, 0, 149, 0, 1, 1, 4, 4),
    ("Pat Player", 99, 155, 1, 0, 0, 148, 0, 1, 1, 5, 5),
]
RACE_2 = [
    ("Jos\u00e9 M\u20acller", 12, 345, 2, 1, 0, 299, 90, 2, 2, 1, 4),
    ('Tom & "Jerry" O\'Neil', 7, 355 - 10, 2, 1, 1, 300, 80, 2, 2, 1, 2),
    ("Pat Player", 99, 325, 2, 0, 0, 298, 0, 2, 2, 3, 5),
    ("<script>alert(1)</script>", 3, 315, 2, 0, 1, 300, 40, 2, 2, 2, 4),
    ("Smith, Jr.", 105, 310, 2, 0, 0, 300, 0, 2, 2, 3, 5),
    ("Quote \"Only", 44, 160, 1, 0, 0, 150, 0, 1, 1, 4, 4),
]


def car_number(n):
    if n < 100:
        return "%2d    " % n
    return ("0%d    " % (n - 100)) if n - 100 < 10 else ("%2d    " % (n - 100))


def stand_report(race, event, track, rows):
    text = ("          Season standings after Race No %02d\n               at '%s' ('%s' track)\n\n"
            % (race, event, track))
    text += ("Pos. #num  Driver                    points starts wins poles lcompl lled  top5 "
             "top10 best worst\n")
    text += "=" * 97 + "\n"
    for k, r in enumerate(rows):
        name, number, points, starts, wins, poles, lcompl, lled, top5, top10, best, worst = r
        text += "%2d   " % (k + 1) + car_number(number)
        text += (" %-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d\n"
                 % (name, points, starts, wins, poles, lcompl, lled, top5, top10, best, worst))
    return text.replace("\n", "\r\n").encode("cp1252")


def expected_rows(rows):
    out = [HEADER]
    for k, r in enumerate(rows):
        name, number, points, starts, wins, poles, lcompl, lled, top5, top10, best, worst = r
        shown = str(number) if number < 100 else "0%d" % (number - 100)
        out.append([str(k + 1), shown, name] + [str(v) for v in (
            points, lcompl, lled, starts, wins, poles, top5, top10, best, worst)])
    return out


def dos(path):
    return ("z:" + path.replace("/", "\\")).lower()


def main():
    tool = sys.argv[1:]
    passed = failed = 0

    def check(what, ok, detail=""):
        nonlocal passed, failed
        if ok:
            passed += 1
        else:
            failed += 1
            print("FAILED: %s %s" % (what, detail))

    with tempfile.TemporaryDirectory() as root:
        util = os.path.join(root, "util")
        sim = os.path.join(root, "sim")
        os.makedirs(os.path.join(util, "races", "02"))
        os.makedirs(os.path.join(sim, "trucks"))
        with open(os.path.join(util, "01stand.stn"), "wb") as f:
            f.write(stand_report(1, "Opening 200", "alpha", RACE_1))
        with open(os.path.join(util, "02stand.stn"), "wb") as f:
            f.write(stand_report(2, "Caf\u00e9 & Bar 250", "bravo", RACE_2))
        exe = dos(os.path.join(sim, "nascar.exe")).encode()
        with open(os.path.join(util, "veltora.ini"), "wb") as f:
            f.write(bytes([3 + 0x40, 1, len(exe)]) + exe)
        with open(os.path.join(util, "races", "02", "veltora.lst"), "wb") as f:
            f.write(struct.pack("<I", 8) + b"tr00.trk")
        car = bytearray(b"\xa5" * 67)
        struct.pack_into("<I", car, 63, len(b"Pat Player"))
        car += b"Pat Player" + struct.pack("<I", 1) + b"P"
        with open(os.path.join(sim, "trucks", "tr00.trk"), "wb") as f:
            f.write(bytes(car))

        # Race 1 has no entry list here, so its page marks no one.
        for args, rows, marked in (([util], RACE_2, True), ([util, "--race", "1"], RACE_1, False)):
            run = subprocess.run(tool + args, capture_output=True, text=True)
            check("command %s" % args, run.returncode == 0, run.stderr)
            with open(os.path.join(util, "season.csv"), newline="", encoding="utf-8") as f:
                raw = f.read()
            check("CR LF line ends", raw.count("\r\n") == len(rows) + 1, repr(raw[:80]))
            with open(os.path.join(util, "season.csv"), newline="", encoding="utf-8") as f:
                got = list(csv.reader(f))
            want = expected_rows(rows)
            check("rows read back %s" % args, got == want, "\n got %r\nwant %r" % (got, want))
            with open(os.path.join(util, "season.html"), encoding="utf-8") as f:
                page = f.read()
            check("player marked %s" % args, ('<tr class="player">' in page) == marked)
            check("no markup from names", "<script" not in page)

    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
