#!/usr/bin/env python3
"""Tells where the season of a util folder stands after a run of Veltora: the race that comes
next and its session, how to play it, and where the season page is.

Usage: season_status.py UTIL_DIR STATE_FILE "COMMAND"   (COMMAND: how to start the next run)
"""
import os
import sys

RACE_BIAS = 0x40  # added to the race number in the state file's byte 0


def calendar(util):
    """The calendar's races as {number: (event, track)}."""
    with open(os.path.join(util, "veltora.cal"), "rb") as f:
        lines = f.read().decode("latin-1").replace("\r\n", "\n").split("\n")
    races = {}
    for line in lines[2:]:
        if line[:4].strip().isdigit():
            races[int(line[:4])] = (line[4:24].strip(), line[25:35].strip())
    return races


def main():
    util, state_name, command = sys.argv[1:4]
    races = calendar(util)
    state = os.path.join(util, state_name)
    if not os.path.exists(state):
        print("The season has not started: %s is not there yet." % state_name)
        print("Play it: %s" % command)
        return
    with open(state, "rb") as f:
        race = f.read(1)[0] - RACE_BIAS
    if race > len(races):
        print("The season is over: all %d races are run." % len(races))
    else:
        event, track = races.get(race, ("?", "?"))
        qualified = os.path.exists(os.path.join(util, "%02dqual_r.stn" % race))
        session = "its race" if qualified else "qualifying first"
        print("Next: race %d of %d, %s at %s (%s)." % (race, len(races), event, track, session))
        print("Play it: %s" % command)
    page = os.path.join(os.path.abspath(util), "season.html")
    if os.path.exists(page):
        print("Season page (standings, points chart, every race): %s" % page)
    else:
        print("The season page comes with the first standings: %s" % page)


if __name__ == "__main__":
    main()
