#!/usr/bin/env python3
"""The veltora command from the outside: its command line (help, version, usage errors with
status 2), `check` on the demo season (clean: status 0; with a problem planted: status 1, one
line naming the race and the file as a native path; after the season's end: said so, status 0),
the refusals of `undo`, `new-season` and `page` at the start of a season, which change no file,
`career` at the start of a season, then over a season archived after race 2 and the season under
way (its CSV read back, a damaged archived season named and left out), an undo taken back by
`redo`,
and every command on a folder that is not there (status 2) or holds no season (status 1).

usage: veltora_cli_check.py VELTORA MAKE_DEMO STAND_IN
"""
import csv
import io
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def snapshot(root):
    out = {}
    for d, _, files in os.walk(root):
        for f in files:
            p = os.path.join(d, f)
            with open(p, "rb") as fh:
                out[os.path.relpath(p, root)] = fh.read()
    return out


def journal_record(kind, payload):
    """One record of veltora.jnl: "VJ", the kind, the payload's length, the payload, a CRC-32."""
    framed = b"VJ" + bytes([kind]) + struct.pack("<I", len(payload)) + payload
    return framed + struct.pack("<I", zlib.crc32(framed))


UNDO_RECORD = 5
RACE_BIAS = 0x40  # the state file's first byte is the race number plus this
COMMANDS = ("check", "undo", "redo", "new-season", "page", "career")


CAREER_HEADER = ["driver", "seasons", "titles", "starts", "wins", "poles", "top_5", "top_10",
                 "points", "laps_led", "best_finish", "avg_start", "avg_finish"]


def read_csv(path):
    """The records of an RFC 4180 file with CR LF line ends, read by Python's csv module."""
    with open(path, "rb") as f:
        data = f.read()
    if data and not data.endswith(b"\r\n"):
        return None
    return list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))


def season_line(points, number, name, laps, led, starts, wins, poles, top5, top10, best,
                worst):
    """One line of veltora.pts as the standings write it."""
    return ("%-4d %-2d %-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d\r\n"
            % (points, number, name, laps, led, starts, wins, poles, top5, top10, best,
               worst)).encode("cp1252")


def race_row(finish, start, number, name):
    """A result row at the race report's columns: finish 0, start 3, number 8, name 13, laps
    completed 40, laps led 44."""
    return "%-3d%-5d%-5d%-27s%-4d%-4d\n" % (finish, start, number, name, 150, 0)


def write_season(util, lines, races, finishers):
    """The season file of `lines`, a season page and, for each of `races`, a race report whose
    rows are `finishers` (finish, start, number, name) and a standings report."""
    with open(os.path.join(util, "veltora.pts"), "wb") as f:
        f.write(b"".join(lines))
    with open(os.path.join(util, "season.html"), "wb") as f:
        f.write(b"<html></html>\n")
    rows = "".join(race_row(*r) for r in finishers)
    for race in range(1, races + 1):
        with open(os.path.join(util, "%02drace.stn" % race), "wb") as f:
            f.write(("title\n" * 7 + rows).replace("\n", "\r\n").encode("cp1252"))
        with open(os.path.join(util, "%02dstand.stn" % race), "wb") as f:
            f.write(b"standings\r\n")


def main():
    veltora, make_demo, stand_in = sys.argv[1:4]
    passed = failed = 0

    def check(what, ok, detail=""):
        nonlocal passed, failed
        if ok:
            passed += 1
        else:
            failed += 1
            print("FAILED: %s %s" % (what, detail))

    def run(*args):
        return subprocess.run([veltora, *args], capture_output=True, text=True,
                              stdin=subprocess.DEVNULL)

    r = run("--help")
    check("--help", r.returncode == 0 and "new-season" in r.stdout, r.stdout)
    # The exit status table names what each status is given for below.
    table = r.stdout[r.stdout.find("exit status:"):]
    for words in ("0            done", "the season is over", "1            not done",
                  "a folder that holds no season", "2            wrong usage",
                  "a folder that is not there"):
        check("exit status table: %s" % words, words in table, table)
    r = run("--version")
    check("--version", r.returncode == 0 and r.stdout.startswith("veltora "), r.stdout)
    for args in ([], ["bogus"], ["check", "--race", "2"], ["page", "--race", "0"],
                 ["page", "--yes"], ["--edition", "nobody", "check"], ["check", "a", "b"],
                 ["check", "--frobnicate"]):
        r = run(*args)
        check("usage %s" % args, r.returncode == 2 and "usage: veltora" in r.stderr, r.stderr)

    with tempfile.TemporaryDirectory() as root:
        subprocess.run([sys.executable, make_demo, "--dest", root, "--edition", "corvel_t",
                        "--native-sim", stand_in, "--automatic"], check=True,
                       stdout=subprocess.DEVNULL)
        util = os.path.join(root, "corvel_t", "util")
        before = snapshot(root)
        r = run("check", util)
        check("check clean", r.returncode == 0 and r.stdout == "6 races checked: no problems\n",
              r.stdout + r.stderr)
        check("check changes no file", snapshot(root) == before)

        os.remove(os.path.join(util, "races", "05", "05qual.txt"))
        before = snapshot(root)
        r = run("check", util)
        lines = r.stdout.splitlines()
        check("check with a problem", r.returncode == 1 and len(lines) == 2, r.stdout)
        want = "race 05: " + os.path.join(util, "races", "05", "05qual.txt") + ": "
        check("the problem's line", bool(lines) and lines[0].startswith(want), r.stdout)
        check("native paths only", "z:\\" not in r.stdout.lower(), r.stdout)
        check("summary", lines[-1:] == ["6 races checked: 1 problem in race 05"], r.stdout)
        check("check with a problem changes no file", snapshot(root) == before)

        # At race 1 nothing can be taken back, archived or shown: told, status 1, no change.
        r = run("undo", util, "--yes")
        check("undo refused", r.returncode == 1 and "no standings to take back" in r.stderr,
              r.stderr)
        r = run("new-season", util)
        check("new-season refused", r.returncode == 1 and "no season to archive" in r.stderr,
              r.stderr)
        r = run("page", util)
        check("page refused", r.returncode == 1 and "no race" in r.stderr, r.stderr)
        # The first command that may change the season leaves its lock file behind (a file of
        # the folder from then on, never removed); nothing else is changed.
        after = snapshot(root)
        lock = after.pop(os.path.join("corvel_t", "util", "veltora.lck"), b"")
        check("refusals change no file", after == before)
        check("the lock file names its last holder", lock.startswith(b"veltora "), repr(lock))

        # The career at the start of the first season: nobody has run yet.
        r = run("career", util)
        check("career at race 1",
              r.returncode == 0 and
              r.stdout == "career.html and career.csv written in %s for seasons 1 to 1\n" % util,
              r.stdout + r.stderr)
        rows = read_csv(os.path.join(util, "career.csv"))
        check("career.csv at race 1: its header alone", rows == [CAREER_HEADER], repr(rows))
        check("career.html at race 1", os.path.exists(os.path.join(util, "career.html")))
        for name in ("career.html", "career.csv"):
            os.remove(os.path.join(util, name))

        # An undo of race 1 cut short after the state file went back: the command finishes it
        # (the season file goes, as the copy kept before race 1 is empty) and stops there.
        for name, data in (("veltora.pts", b"175  7  Some Driver\r\n"), ("01undo.pts", b""),
                           ("01stand.stn", b"standings\r\n"),
                           ("veltora.jnl", journal_record(UNDO_RECORD, struct.pack("<I", 1)))):
            with open(os.path.join(util, name), "wb") as f:
                f.write(data)
        r = run("undo", util, "--yes")
        check("an interrupted undo completed", r.returncode == 0 and "cut short" in r.stdout,
              r.stdout + r.stderr)
        for name, present in (("veltora.pts", False), ("01stand.stn", False),
                              ("01undo.pts", True)):
            check("after the interrupted undo: %s" % name,
                  os.path.exists(os.path.join(util, name)) == present)
        # The journal stays where it is, emptied once its record is done.
        check("after the interrupted undo: the journal emptied",
              open(os.path.join(util, "veltora.jnl"), "rb").read() == b"")

        # That undo was begun by no version that keeps what it replaces: nothing to redo.
        r = run("redo", util, "--yes")
        check("nothing to redo", r.returncode == 1 and "no undo to take back" in r.stderr,
              r.stderr)

        # An undo of race 1 kept what it replaced, and redo puts the season file and the report
        # back. The copy kept before race 1 says there was no season file.
        head = struct.pack("<4sBBBBII", b"VSC\x1a", 1, 1, 0, 0, 0, zlib.crc32(b""))
        for name, data in (("veltora.pts", b"175  7  Some Driver\r\n"),
                           ("01undo.pts", head + struct.pack("<I", zlib.crc32(head))),
                           ("01stand.stn", b"standings\r\n")):
            with open(os.path.join(util, name), "wb") as f:
                f.write(data)
        with open(os.path.join(util, "corvel.ini"), "r+b") as f:
            f.write(bytes([RACE_BIAS + 2]))
        r = run("undo", util, "--yes")
        check("undo of race 1", r.returncode == 0 and "taken back" in r.stdout,
              r.stdout + r.stderr)
        check("undo of race 1: no season file", not os.path.exists(os.path.join(util, "veltora.pts")))
        r = run("redo", util, "--yes")
        check("redo", r.returncode == 0 and "are back" in r.stdout, r.stdout + r.stderr)
        for name, data in (("veltora.pts", b"175  7  Some Driver\r\n"),
                           ("01stand.stn", b"standings\r\n"), ("01redo.pts", None),
                           ("01redo.stn", None), ("veltora.jnl", b"")):
            path = os.path.join(util, name)
            got = open(path, "rb").read() if os.path.exists(path) else None
            check("after the redo: %s" % name, got == data, repr(got))
        with open(os.path.join(util, "corvel.ini"), "rb") as f:
            check("after the redo: race 2", f.read(1) == bytes([RACE_BIAS + 2]))
        r = run("redo", util, "--yes")
        check("nothing more to redo", r.returncode == 1 and "no undo to take back" in r.stderr,
              r.stderr)

        # Past the calendar's last race: the season is over, which is no problem.
        with open(os.path.join(util, "corvel.ini"), "r+b") as f:
            f.write(bytes([RACE_BIAS + 7]))
        before = snapshot(root)
        r = run("check", util)
        check("check after the season's end",
              r.returncode == 0 and r.stdout == "The season is over: no race is left to check\n",
              r.stdout + r.stderr)
        check("check after the season's end changes no file", snapshot(root) == before)

        # A folder that is not there, or a file given as the folder, is a wrong command line.
        nowhere = os.path.join(root, "nowhere")
        a_file = os.path.join(util, "corvel.ini")
        for command in COMMANDS:
            r = run(command, nowhere)
            check("%s on a missing folder" % command,
                  r.returncode == 2 and (nowhere + ": no such folder") in r.stderr and
                  "usage: veltora" in r.stderr, r.stderr)
            r = run(command, a_file)
            check("%s on a file" % command,
                  r.returncode == 2 and (a_file + ": not a folder") in r.stderr, r.stderr)

        # A folder without a state file holds no season: every command says so, naming the
        # state files of the editions it could be for, or of the one chosen.
        empty = os.path.join(root, "empty")
        os.makedirs(empty)
        for command in COMMANDS:
            for chosen, names in ((None, "veltora.ini or corvel.ini"), ("corvel_t", "corvel.ini"),
                                  ("veltdos", "corvel.ini"), ("veltwin", "veltora.ini")):
                args = (["--edition", chosen] if chosen else []) + [command, empty]
                r = run(*args)
                want = "%s holds no season (no state file %s)" % (empty, names)
                check("%s: no state file" % " ".join(args),
                      r.returncode == 1 and want in r.stderr and r.stdout == "",
                      r.stdout + r.stderr)
        check("nothing made in an empty folder", os.listdir(empty) == [])

    # Two seasons of the demo: one archived after two races, one under way after one.
    with tempfile.TemporaryDirectory() as root:
        subprocess.run([sys.executable, make_demo, "--dest", root, "--edition", "corvel_t",
                        "--native-sim", stand_in, "--automatic"], check=True,
                       stdout=subprocess.DEVNULL)
        util = os.path.join(root, "corvel_t", "util")
        # Season 1, two races: Ann Archer wins both from second place, Ben Baker from pole.
        write_season(util, [season_line(360, 7, "Ann Archer", 300, 100, 2, 2, 0, 2, 2, 1, 1),
                            season_line(340, 9, "Ben Baker", 300, 0, 2, 0, 2, 2, 2, 2, 2)],
                     2, [(1, 2, 7, "Ann Archer"), (2, 1, 9, "Ben Baker")])
        r = run("new-season", util, "--yes")
        check("new-season of the made-up season", r.returncode == 0, r.stdout + r.stderr)
        # Season 2 after race 1 of 6: Ben Baker wins from second place, Cid Carter from pole.
        write_season(util, [season_line(185, 9, "Ben Baker", 150, 10, 1, 1, 0, 1, 1, 1, 1),
                            season_line(170, 5, "Cid Carter", 150, 0, 1, 0, 1, 1, 1, 2, 2)],
                     1, [(1, 2, 9, "Ben Baker"), (2, 1, 5, "Cid Carter")])
        with open(os.path.join(util, "corvel.ini"), "r+b") as f:
            f.write(bytes([RACE_BIAS + 2]))
        r = run("career", util)
        check("career of two seasons",
              r.returncode == 0 and
              r.stdout == "career.html and career.csv written in %s for seasons 1 to 2\n" % util,
              r.stdout + r.stderr)
        rows = read_csv(os.path.join(util, "career.csv"))
        want = [CAREER_HEADER,
                ["Ben Baker", "2", "0", "3", "1", "2", "3", "3", "525", "10", "1", "1.3", "1.7"],
                ["Cid Carter", "1", "0", "1", "0", "1", "1", "1", "170", "0", "2", "1.0", "2.0"],
                ["Ann Archer", "1", "1", "2", "2", "0", "2", "2", "360", "100", "1", "2.0",
                 "1.0"]]
        check("career.csv of two seasons", rows == want, repr(rows))
        page = open(os.path.join(util, "career.html"), encoding="utf-8").read()
        check("career.html links the seasons' pages",
              'href="seasons/1/season.html"' in page and 'href="season.html"' in page, "")

        # The archived season's file cut short: named, and left out of every total.
        pts = os.path.join(util, "seasons", "1", "veltora.pts")
        data = open(pts, "rb").read()
        with open(pts, "wb") as f:
            f.write(data[:-5])
        r = run("career", util)
        lines = r.stdout.splitlines()
        check("career with a damaged season",
              r.returncode == 0 and len(lines) == 2 and
              lines[0] == "season 1 (%s) not readable: veltora.pts line 2 is cut short"
              % os.path.join(util, "seasons", "1"), r.stdout + r.stderr)
        rows = read_csv(os.path.join(util, "career.csv"))
        check("career.csv without the damaged season",
              [row[:2] for row in rows[1:]] == [["Ben Baker", "1"], ["Cid Carter", "1"]],
              repr(rows))

    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
