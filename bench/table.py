#!/usr/bin/env python3
"""Prints the benchmark tables from the files scripts/bench leaves in build/bench/: first the
whole weekends (weekends.json: the engine and its three floors in turn, round after round),
each against the least-I/O floor it is judged by, with the overhead replay and the physical
floor beside it; then every other row: operation, Veltora time, floor time, ratio, peak memory;
then each goal, met, missed, or noise (a ratio below 0.9, which no floor allows). The main-window
start-up rows have a third floor, a window of the same imports with the main window's controls:
a window that must show 19 child windows is judged against the window that shows them, and its
ratios to the two empty windows are printed beside, marked informative."""
import glob
import json
import os
import re
import statistics
import sys

OPERATIONS = ["check_race_start", "make_car_patches", "qualifying evaluation",
              "race patch and restore", "copy_file"]
WEEKENDS = [("weekend", "weekend"),
            ("weekend, season of 40", "weekend_season/40"),
            ("weekend, season of 1000", "weekend_season/1000"),
            ("weekend, season of 10000", "weekend_season/10000"),
            ("weekend, season of 100000", "weekend_season/100000"),
            ("weekend, 100k-line results", "weekend_long_results"),
            ("weekend, race 100 of 1000 drivers", "weekend_race/100"),
            ("weekend, race 250 of 1000 drivers", "weekend_race/250")]
# A weekend is judged against the least-I/O floor; a ratio below NOISE says the run measured
# the machine, not the engine: the floor does less of the same work.
LEAST_GOAL = 1.3
NOISE = 0.9
SEASONS = [40, 100, 400, 1000, 10000]
# The standings at these races of a 1,000-driver season (the page shows every race so far).
RACES = [5, 10, 30]
# The career page over these many archived seasons of 1,000 drivers.
CAREERS = [5, 20]


def engine_times(path):
    """Median real time in microseconds and its spread (coefficient of variation, %) per
    benchmark name, and the fitted complexities."""
    data = json.load(open(path))
    times, spread, single, fits = {}, {}, {}, {}
    for b in data["benchmarks"]:
        # A row with repetitions of its own is named ".../repeats:N/real_time".
        name = re.sub(r"/repeats:\d+$", "", b["run_name"].removesuffix("/real_time"))
        kind = b.get("aggregate_name")
        if kind == "BigO":
            fits[name] = b.get("big_o", "?")
        elif kind == "median":
            times[name] = b["real_time"]
        elif kind == "cv":
            spread[name] = b["real_time"] * 100
        elif b.get("run_type") == "iteration":
            single.setdefault(name, b["real_time"])
    for k, v in single.items():
        times.setdefault(k, v)
    return times, spread, fits


def quartiles(values):
    """Median and the lower and upper quartiles."""
    v = sorted(values)
    if len(v) < 2:
        return v[0], v[0], v[0]
    q1, q2, q3 = statistics.quantiles(v, n=4, method="inclusive")
    return q2, q1, q3


def ms_range(values):
    m, lo, hi = quartiles(values)
    if len(values) < 2:
        return ms(m)
    return f"{ms(m)} ({lo / 1000:.1f}–{hi / 1000:.1f})" if m >= 100 else \
        f"{ms(m)} ({lo:.0f}–{hi:.0f})"


def ratio_range(values):
    m, lo, hi = quartiles(values)
    return m, (f"{m:.2f} ({lo:.2f}–{hi:.2f})" if len(values) > 1 else f"{m:.2f}")


def ms(us):
    return f"{us / 1000:.3f} ms" if us >= 100 else f"{us:.1f} us"


def mem(kb):
    return f"{kb / 1024:.1f} MB"


def main():
    out = sys.argv[1]
    smoke = "--smoke" in sys.argv[2:]
    rows, goals = [], []
    times, spread, fits = engine_times(os.path.join(out, "engine.json"))

    def timed(name):
        t = times.get(name)
        if t is None:
            return None, ""
        cv = spread.get(name)
        return t, ms(t) + (f" ±{cv:.0f}%" if cv is not None else "")

    memory = {}
    if os.path.exists(os.path.join(out, "memory.json")):
        memory = json.load(open(os.path.join(out, "memory.json")))

    def engine_row(label, key):
        v, vt = timed("engine/" + key)
        f, ft = timed("floor/" + key)
        p, pt = timed("physical/" + key)
        if v is None or f is None:
            return
        rows.append((label, vt, ft, f"{v / f:.2f}", pt, f"{v / p:.2f}" if p else "", "", "", ""))

    for op in OPERATIONS:
        engine_row(op, op)
    weekend_rows, weekend_goals = weekends(out, memory)
    for n in SEASONS:
        engine_row(f"standings, season of {n}", f"standings/{n}")
    for n in RACES:
        engine_row(f"standings at race {n}, 1000 drivers", f"standings_races/{n}")
    for n in CAREERS:
        engine_row(f"career, {n} seasons of 1000 drivers", f"career/{n}")
    if "weekend" in memory:
        m = memory["weekend"]
        r = m["veltora_kb"] / m["floor_kb"]
        goals.append(("weekend peak memory against the replay (informative)", f"{r:.2f}x", True))
    def linear_goals(family, over, small, large, label):
        """The fitted complexity of a family, and its largest size against a smaller one: a
        cost linear in the size takes at most large / small times as long."""
        if "engine/" + family in fits:
            fit = fits["engine/" + family]
            goals.append((f"standings linear in {over} (fitted)", fit, fit in ("(1)", "lgN", "N")))
        t_small = times.get(f"engine/{family}/{small}")
        t_large = times.get(f"engine/{family}/{large}")
        if t_small and t_large:
            bound = large / small
            goals.append((label.format(bound=f"{bound:g}"), f"{t_large / t_small:.2f}x",
                          t_large / t_small <= bound))

    linear_goals("standings", "the season's drivers", 1000, 10000,
                 "standings of 10,000 within {bound}x of 1,000 (linear)")
    # Over the races: a standings costs what does not grow with the races (the merge and report
    # of the season's drivers, the syncs) plus, for each race so far, its reports read and its
    # part of the page. With t = a + b * races, race 30 takes at most 30 / 5 = 6 times race 5,
    # whatever a and b; a page that looked every driver up in every earlier race took 14.8x.
    linear_goals("standings_races", "the races of the season", 5, 30,
                 "standings at race 30 within {bound}x of race 5 (linear in races)")
    # The career reads each season once: a part per season (its files read, its drivers added
    # up, its rows of the cards) and a part that does not grow with them (the season under way,
    # the writes and their syncs), so 20 seasons take at most 20 / 5 = 4 times 5.
    if "engine/career" in fits:
        fit = fits["engine/career"]
        goals.append(("career linear in the seasons (fitted)", fit, fit in ("(1)", "lgN", "N")))
    c_small, c_large = times.get("engine/career/5"), times.get("engine/career/20")
    if c_small and c_large:
        goals.append(("career of 20 seasons within 4x of 5 (linear in seasons)",
                      f"{c_large / c_small:.2f}x", c_large / c_small <= 4))
    for path in sorted(glob.glob(os.path.join(out, "startup_*.json"))):
        s = json.load(open(path))

        def shown(key):
            cv = s.get(key + "_cv")
            return ms(s[key + "_s"] * 1e6) + (f" ±{cv:.0f}%" if cv is not None else "")

        ratio = s["veltora_s"] / s["floor_s"]
        mratio = s["veltora_kb"] / s["floor_kb"] if s["floor_kb"] else float("nan")
        plain = s.get("plain_s")
        pratio = s["veltora_s"] / plain if plain else None
        controls = s.get("controls_s")
        cratio = s["veltora_s"] / controls if controls else None
        peak = f"{mem(s['veltora_kb'])} / {mem(s['floor_kb'])}"
        if plain:
            peak += f" / {mem(s['plain_kb'])}"
        if controls:
            peak += f" / {mem(s['controls_kb'])}"
        rows.append((s["name"] + " (start-up)", shown("veltora"), shown("floor"), f"{ratio:.2f}",
                     shown("plain") if plain else "", f"{pratio:.2f}" if plain else "",
                     shown("controls") if controls else "", f"{cratio:.2f}" if controls else "",
                     peak))
        name = s["name"]
        if "headless" in name:
            goals.append((name + ": start-up within 1.5x of the start's replayed disk work",
                          f"{ratio:.2f}x", ratio <= 1.5))
        elif "SDL2" in name:
            goals.append((name + ": start-up within 1.2x of the empty SDL2 window",
                          f"{ratio:.2f}x", ratio <= 1.2))
        elif cratio is not None:
            goals.append((name + ": within 1.2x of a window of the same imports with the main "
                          "window's controls, menu bar and icon", f"{cratio:.2f}x", cratio <= 1.2))
            goals.append((name + ": against an empty window with the same imports (informative)",
                          f"{ratio:.2f}x", True))
            if pratio is not None:
                goals.append((name + ": against the plain empty window (informative)",
                              f"{pratio:.2f}x", True))
            goals.append((name + ": peak memory within 1.4x", f"{mratio:.2f}x", mratio <= 1.4))
        else:
            goals.append((name + ": within 1.2x of an empty window with the same imports",
                          f"{ratio:.2f}x", ratio <= 1.2))
            if pratio is not None:
                goals.append((name + ": within 1.3x of the plain empty window", f"{pratio:.2f}x",
                              pratio <= 1.3))
            goals.append((name + ": peak memory within 1.4x", f"{mratio:.2f}x", mratio <= 1.4))

    if weekend_rows:
        whead = ("weekend", "Veltora", "least-I/O floor", "ratio (judged)", "overhead replay",
                 "ratio", "physical floor", "ratio", "peak memory (Veltora / replay)")
        print_table(whead, weekend_rows)
        print("times: median (interquartile range, ms) of the rounds; ratios: median "
              "(interquartile range) of each round's own ratio")
        print()
        waste = waste_table(out)
        if waste:
            print_table(*waste)
            print("each: the least-I/O floor with that one of the engine's ways put back; what it "
                  "adds to the floor (median of the rounds' own differences) and its share of "
                  "the engine's distance to the floor")
            print()
    # Engine rows: the overhead replay and the physical floor. Start-up rows: the floor that
    # does what the program must (same imports, or the start's disk work) and the plain one;
    # the main-window rows also the window that shows what the main window must show.
    head = ("operation", "Veltora", "floor 1: replay / same imports", "ratio",
            "floor 2: physical / plain", "ratio", "floor 3: controls", "ratio",
            "peak memory (Veltora / floor 1 / floor 2 / floor 3)")
    print_table(head, rows)
    for path in sorted(glob.glob(os.path.join(out, "*.skip"))):
        name, reason = open(path).read().rstrip("\n").split("\t", 1)
        print(f"skipped: {name}: {reason}")
    print()
    goals = weekend_goals + goals
    if smoke:
        # One run of each row says that everything runs, not how fast: no goal is judged.
        print("smoke run: every row ran once; the figures are not judged against the goals")
        for what, figure, _ in goals:
            print(f"not judged  {what}: {figure}")
        return
    for what, figure, ok in goals:
        verdict = ok if isinstance(ok, str) else ("met" if ok else "MISSED")
        print(f"{verdict:<6}  {what}: {figure}")


def print_table(head, rows):
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
    line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))


WASTE = [("with_engine_directory_syncs", "every directory sync the engine makes"),
         ("with_engine_journal", "the journal as the engine writes it"),
         ("with_undo_copy", "the undo copy written and synced, not linked"),
         ("with_engine_calls", "reads and writes split as the engine splits them")]


def waste_table(out):
    """What each of the engine's ways costs: the least-I/O floor with it put back, against
    the floor itself, round by round."""
    path = os.path.join(out, "weekends.json")
    if not os.path.exists(path):
        return None
    data = [r for r in json.load(open(path))["rows"] if WASTE[0][0] in r]
    if not data:
        return None
    labels = dict((key, label) for label, key in WEEKENDS)
    head = ["the engine's way put back"]
    for r in data:
        head += [labels.get(r["key"], r["key"]) + ": adds", "share"]
    rows = []
    for key, what in WASTE:
        row = [what]
        for r in data:
            rounds = min(len(r["least"]), len(r[key]), len(r["engine"]))
            if rounds == 0:
                row += ["", ""]
                continue
            added, lo, hi = quartiles([r[key][i] - r["least"][i] for i in range(rounds)])
            gap = quartiles([r["engine"][i] - r["least"][i] for i in range(rounds)])[0]
            spread = f" ({lo / 1000:.2f}–{hi / 1000:.2f})" if rounds > 1 else ""
            row += [f"{added / 1000:.2f} ms{spread}",
                    f"{100 * added / gap:.0f} %" if gap > 0 else ""]
        rows.append(tuple(row))
    return tuple(head), rows


def weekends(out, memory):
    """The weekend rows and their goals: each against the least-I/O floor (judged), the
    overhead replay and the physical floor (informative). Each round ran the engine and the
    three floors one after another, so a round's ratio compares runs under the same load."""
    path = os.path.join(out, "weekends.json")
    if not os.path.exists(path):
        return [], []
    data = {r["key"]: r for r in json.load(open(path))["rows"]}
    rows, goals = [], []
    for label, key in WEEKENDS:
        r = data.get(key)
        if not r or not r["engine"]:
            continue
        rounds = min(len(r[k]) for k in ("engine", "least", "overhead", "physical"))
        per = {k: [r["engine"][i] / r[k][i] for i in range(rounds)]
               for k in ("least", "overhead", "physical")}
        least, least_text = ratio_range(per["least"])
        _, overhead_text = ratio_range(per["overhead"])
        _, physical_text = ratio_range(per["physical"])
        peak = ""
        if key == "weekend" and "weekend" in memory:
            m = memory["weekend"]
            peak = f"{mem(m['veltora_kb'])} / {mem(m['floor_kb'])}"
        rows.append((label, ms_range(r["engine"]), ms_range(r["least"]), least_text,
                     ms_range(r["overhead"]), overhead_text, ms_range(r["physical"]),
                     physical_text, peak))
        verdict = "noise" if least < NOISE else ("met" if least <= LEAST_GOAL else "MISSED")
        shown = lambda text: text.replace(" (", "x (interquartile ", 1) if "(" in text \
            else text + "x"
        goals.append((f"{label} within {LEAST_GOAL}x of the least-I/O floor", shown(least_text),
                      verdict))
        goals.append((f"{label} against the overhead replay (informative)",
                      shown(overhead_text), "info"))
        goals.append((f"{label} against the physical floor (informative)",
                      shown(physical_text), "info"))
    return rows, goals


if __name__ == "__main__":
    main()
