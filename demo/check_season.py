#!/usr/bin/env python3
"""Checks a season played in a demo workspace against what a real season must show: every race
adds its points table and lap-leader bonuses for its field, the wins add up to the races run,
each driver's starts equal the races entered, and the player's finishing positions vary.

Usage: check_season.py WORKSPACE RACES   (WORKSPACE holds util/ and sim/)
"""
import os
import struct
import sys

POINTS = [175, 170, 165, 160, 155, 150, 146, 142, 138, 134, 130] + \
         [127 - 3 * i for i in range(29)]
HEADER_LINES = 7


def dos_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1").replace("\r\n", "\n").split("\n")


def number(line, col):
    s = line[col:].lstrip(" ")
    digits = ""
    for c in s:
        if not c.isdigit():
            break
        digits += c
    return int(digits) if digits else 0


def name_field(line, col):
    f = line[col:col + 25]
    cut = f.find("  ")
    return (f if cut < 0 else f[:cut]).rstrip("\n")


def car_name(path):
    with open(path, "rb") as f:
        b = f.read()
    (n,) = struct.unpack_from("<I", b, 63)
    return b[67:67 + n].decode("latin-1")


def entry_names(path):
    with open(path, "rb") as f:
        b = f.read()
    out, at = [], 0
    while at + 4 <= len(b):
        (n,) = struct.unpack_from("<I", b, at)
        out.append(b[at + 4:at + 4 + n].decode("latin-1"))
        at += 4 + n
    return out


def race_rows(path, cars):
    rows, counted = [], 0
    for line in dos_lines(path):
        if line == "":
            continue
        counted += 1
        if counted <= HEADER_LINES:
            continue
        if len(rows) == cars:
            break
        rows.append({"finish": number(line, 0), "start": number(line, 3),
                     "name": name_field(line, 13), "laps": number(line, 40),
                     "led": number(line, 44)})
    return rows


def main():
    ws, races = sys.argv[1], int(sys.argv[2])
    util, trucks = os.path.join(ws, "util"), os.path.join(ws, "sim", "trucks")
    problems = []
    expected_points, expected_starts, wins, player_finishes = {}, {}, 0, []
    for race in range(1, races + 1):
        nn = "%02d" % race
        entries = entry_names(os.path.join(util, "races", nn, "veltora.lst"))
        names = [car_name(os.path.join(trucks, e)) for e in entries]
        for n in names:
            expected_starts[n] = expected_starts.get(n, 0) + 1
        rows = race_rows(os.path.join(util, nn + "race.stn"), len(entries))
        if len(rows) != len(entries):
            problems.append("race %d: %d result rows for %d trucks" % (race, len(rows), len(entries)))
        most = max((r["led"] for r in rows), default=0)
        for i, r in enumerate(rows):
            pts = POINTS[i] + (5 if r["led"] > 0 else 0) + (5 if r["led"] == most else 0)
            expected_points[r["name"]] = expected_points.get(r["name"], 0) + pts
            if r["finish"] == 1:
                wins += 1
            if r["name"] == names[0]:
                player_finishes.append(r["finish"])
    season = {}
    for line in dos_lines(os.path.join(util, "veltora.pts")):
        if line.strip():
            season[name_field(line, 8).rstrip()] = {
                "points": number(line, 0), "starts": number(line, 46), "wins": number(line, 49)}
    for name, pts in expected_points.items():
        got = season.get(name)
        if got is None:
            problems.append("%s missing from veltora.pts" % name)
            continue
        if got["points"] != pts:
            problems.append("%s: %d points in veltora.pts, the races give %d" % (name, got["points"], pts))
        if got["starts"] != expected_starts.get(name):
            problems.append("%s: %d starts, entered %d races" % (name, got["starts"], expected_starts.get(name)))
    total_wins = sum(d["wins"] for d in season.values())
    if wins != races or total_wins != races:
        problems.append("wins add up to %d (report rows) and %d (veltora.pts), not %d" % (wins, total_wins, races))
    if races > 1 and len(set(player_finishes)) < 2:
        problems.append("the player finished %s in every race" % player_finishes)
    print("season check: %d races, %d drivers, %d wins, player finished %s"
          % (races, len(season), total_wins, player_finishes))
    for p in problems:
        print("  PROBLEM: " + p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
