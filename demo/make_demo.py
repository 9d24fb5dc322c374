#!/usr/bin/env python3
"""Makes the demo workspaces from season.toml: for each edition a util folder (state file,
calendar, race updates) and a simulator folder (trucks, tracks, options, the stand-in as the
simulator and its control file).

An existing workspace keeps its season: its state file, season file and reports are left alone
and only the files the race updates and the simulator bring are written again.
"""
import argparse
import os
import random
import shutil
import struct
import sys
import tomllib

EDITIONS = {
    # state file, simulator file name, stand-in build
    "veltwin": ("veltora.ini", "velsim.exe", "windows"),
    "veltdos": ("corvel.ini", "velsim.exe", "windows"),
    "corvel_t": ("corvel.ini", "velsim", "native"),
}
RACE_BIAS = 0x40          # added to the race number in the state file's byte 0
MAX_STORED_PATH = 255     # the state file keeps the simulator's path after a length byte
# corvel_t's typed-path buffer (80 with its end byte): the demo gives corvel_t no path that its
# own first start could not have taken. The other editions type into 260 and keep up to 255.
MAX_TYPED_PATH = {"corvel_t": 79}
CAR_FILE_SIZE = 256
OPTIONS_SIZE = 120


def dos_text(text):
    return text.replace("\n", "\r\n").encode("latin-1")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def dos_path(native):
    return "z:" + os.path.abspath(native).replace("/", "\\")


def car_file(number, name, short, values):
    b = bytearray((0xA0 + i % 32) for i in range(CAR_FILE_SIZE))
    b[28] = number
    struct.pack_into("<8I", b, 31, *values)
    full = name.encode("latin-1")
    sh = short.encode("latin-1")
    struct.pack_into("<I", b, 63, len(full))
    b[67:67 + len(full)] = full
    at = 67 + len(full)
    struct.pack_into("<I", b, at, len(sh))
    b[at + 4:at + 4 + len(sh)] = sh
    return bytes(b)


def entry_list(names):
    out = b""
    for n in names:
        out += struct.pack("<I", len(n)) + n.encode("latin-1")
    return out


def driver_values(pace):
    """Performance bounds in the car file order: power, traction, drag, aggression."""
    base = 70 + pace // 2
    return [base, base + 12, base - 4, base + 8, 100 - pace // 4, 108 - pace // 4, 40, 60 + pace // 3]


def race_line(number, r, cars):
    return "%-4d%-20s %-10s  %-6d%-7d%-8d%-7d%-6d%-6d%s" % (
        number, r["event"], r["track"], cars, r["ai_factor"], r["ai_strength"], r["type"],
        r["temperature"], r["wind_speed"], r["wind"])


def time_text(seconds):
    if seconds >= 60:
        m = int(seconds // 60)
        return "%2d:%06.3f" % (m, seconds - 60 * m)
    return "%.3f" % seconds


def field_of(season, number):
    return [d for d in season["driver"] if number in d.get("part_time", [number])]


def race_files(season, number, race, rng):
    """The race update of one race: entry list, real qualifying, grid, performance ranges."""
    field = field_of(season, number)
    player = season["player"]
    files = {}
    names = [player["file"]] + ["%s%02d.trk" % (d["short"].split(".")[1][:4].lower(), d["number"])
                                for d in field]
    files["veltora.lst"] = entry_list(names)
    cars = len(names)
    # Real qualifying: the stronger drivers are faster, with a little luck on the day.
    timed = []
    for d in field:
        # Centred on the stand-in's average truck (150 an hour), so you land among the field.
        speed = 144.0 + d["pace"] * 0.12 + rng.uniform(-1.0, 1.0)
        timed.append((speed, d))
    timed.sort(key=lambda t: -t[0])
    lines = []
    for pos, (speed, d) in enumerate(timed, start=1):
        if race["form"] == "speed":
            value = "%.3f" % speed
        else:
            value = time_text(race["length"] / speed * 3600.0)
        lines.append(" %-2d %02d %-18s%s" % (pos, d["number"], d["name"], value))
    nn = "%02d" % number
    files[nn + "qual.txt"] = dos_text("\n".join(lines) + "\n")
    files[nn + "grid.txt"] = dos_text("".join(
        "%2d  #%-3d %s\n" % (i + 1, d["number"], d["name"]) for i, (_, d) in enumerate(timed)))
    # The event's performance ranges: each truck's own values, moved by its form this week.
    set_lines = []
    for d in field:
        v = driver_values(d["pace"])
        shift = rng.randint(-3, 3)
        p = [x + shift for x in v]
        # NN.set columns: number, aggression, drag, traction, power (each minimum, maximum).
        set_lines.append("%-3d%-4d%-4d%-4d%-4d%-4d%-4d%-4d%-4d" % (
            d["number"], p[6], p[7], p[4], p[5], p[2], p[3], p[0], p[1]))
    files[nn + ".set"] = dos_text("\n".join(set_lines) + "\n")
    return files, cars, names, field


def make(season, dest, edition, stand_in, fresh, mode, with_state=True):
    state_name, exe_name, _ = EDITIONS[edition]
    root = os.path.join(dest, edition)
    util = os.path.join(root, "util")
    sim = os.path.join(root, "sim")
    exe = os.path.join(sim, exe_name)
    state = os.path.join(util, state_name)
    # The state file's path is checked before anything is written (or a fresh season's removed).
    stored = None
    if with_state and (fresh or not os.path.exists(state)):
        path = dos_path(exe)
        stored = path.lower().encode("latin-1")
        limit = MAX_TYPED_PATH.get(edition, MAX_STORED_PATH)
        if len(stored) > limit:
            # The message shows the path as the user's system spells it, not as it is stored.
            sys.exit("make-demo: the simulator's path %s has %d characters, and %s keeps at most "
                     "%d; make the demo workspace in a shorter folder"
                     % (path, len(stored), edition, limit))
    if fresh and os.path.isdir(root):
        shutil.rmtree(root)
    rng = random.Random(season["season"]["seed"])
    player = season["player"]

    # Simulator folder: base carset, every truck of the series, tracks, options, stand-in.
    write(os.path.join(sim, "trucks", "ct1999.lst"), dos_text("1999 base carset list\n"))
    write(os.path.join(sim, "trucks", player["file"]),
          car_file(player["number"], player["name"], player["short"], player["values"]))
    cal = ["%d" % len(season["race"]),
           "No  Event                Track       cars  AIf    AIs     type   temp  wind  dir"]
    control = ["# The demo's simulator stand-in: it offers the season's races.",
               "mode = %s" % mode, "edition = %s" % edition, "seed = %d" % season["season"]["seed"]]
    for number, race in enumerate(season["race"], start=1):
        files, cars, names, field = race_files(season, number, race, rng)
        nn = "%02d" % number
        for name, data in files.items():
            write(os.path.join(util, "races", nn, name), data)
        if number == 1 and not os.path.exists(os.path.join(sim, "trucks", "veltora.lst")):
            # The start checks look for an installed carset before the first race copies its own.
            write(os.path.join(sim, "trucks", "veltora.lst"), files["veltora.lst"])
        for d, file_name in zip(field, names[1:]):
            write(os.path.join(sim, "trucks", file_name),
                  car_file(d["number"], d["name"], d["short"], driver_values(d["pace"])))
        track = race["track"]
        write(os.path.join(sim, "tracks", track, track + ".dat"), dos_text("track %s\n" % track))
        cal.append(race_line(number, race, cars))
        lap = race["length"] / 150.0 * 3600.0
        control.append("season = %d %s %s %s %.3f" % (number, track, race["form"], race["length"],
                                                      lap))
    write(os.path.join(util, "veltora.cal"), dos_text("\n".join(cal) + "\n"))
    write(os.path.join(sim, "velsim.ctl"), dos_text("\n".join(control) + "\n"))
    options = os.path.join(sim, "race.cfg")
    if not os.path.exists(options):
        write(options, bytes((0x20 + i * 7) % 256 for i in range(OPTIONS_SIZE)))
    shutil.copyfile(stand_in, exe)
    os.chmod(exe, 0o755)

    # The state file: race 1 and the simulator's path, unless a season is under way.
    if stored is not None:
        write(state, bytes([1 + RACE_BIAS, 1, len(stored)]) + stored)
    return root


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--dest", required=True, help="folder that gets one workspace per edition")
    ap.add_argument("--native-sim", help="the native stand-in (for corvel_t)")
    ap.add_argument("--windows-sim", help="the Windows stand-in (for veltwin and veltdos)")
    ap.add_argument("--edition", action="append", choices=sorted(EDITIONS),
                    help="make only these editions' workspaces (default: all)")
    ap.add_argument("--fresh", action="store_true", help="start every season anew")
    ap.add_argument("--no-state", action="store_true",
                    help="make no state file, so that the first start asks for the simulator")
    ap.add_argument("--automatic", action="store_true",
                    help="the stand-in runs each session without asking (for scripted checks)")
    args = ap.parse_args()
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "season.toml"), "rb") as f:
        season = tomllib.load(f)
    for edition in args.edition or sorted(EDITIONS):
        build = EDITIONS[edition][2]
        stand_in = args.native_sim if build == "native" else args.windows_sim
        if not stand_in:
            continue
        mode = "automatic" if args.automatic else "interactive"
        print(make(season, args.dest, edition, stand_in, args.fresh, mode, not args.no_state))


if __name__ == "__main__":
    main()
