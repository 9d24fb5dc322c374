#!/usr/bin/env python3
"""Prints the benchmark table from the files scripts/bench leaves in build/bench/: operation,
Veltora time, floor time, ratio, peak memory; then each goal, met or missed."""
import glob
import json
import os
import sys

OPERATIONS = ["check_race_start", "make_car_patches", "qualifying evaluation",
              "race patch and restore", "copy_file", "weekend"]
SEASONS = [40, 100, 400, 1000]


def engine_times(path):
    """Median real time in microseconds per benchmark name, and the fitted complexities."""
    data = json.load(open(path))
    times, single, fits = {}, {}, {}
    for b in data["benchmarks"]:
        name = b["run_name"].removesuffix("/real_time")
        kind = b.get("aggregate_name")
        if kind == "BigO":
            fits[name] = b.get("big_o", "?")
        elif kind == "median":
            times[name] = b["real_time"]
        elif b.get("run_type") == "iteration":
            single.setdefault(name, b["real_time"])
    for k, v in single.items():
        times.setdefault(k, v)
    return times, fits


def ms(us):
    return f"{us / 1000:.3f} ms" if us >= 100 else f"{us:.1f} us"


def mem(kb):
    return f"{kb / 1024:.1f} MB"


def main():
    out = sys.argv[1]
    smoke = "--smoke" in sys.argv[2:]
    rows, goals = [], []
    times, fits = engine_times(os.path.join(out, "engine.json"))
    memory = {}
    if os.path.exists(os.path.join(out, "memory.json")):
        memory = json.load(open(os.path.join(out, "memory.json")))
    for op in OPERATIONS:
        v, f = times.get("engine/" + op), times.get("floor/" + op)
        if v is None or f is None:
            continue
        peak = ""
        if op == "weekend" and "weekend" in memory:
            m = memory["weekend"]
            peak = f"{mem(m['veltora_kb'])} / {mem(m['floor_kb'])}"
        rows.append((op, ms(v), ms(f), f"{v / f:.2f}", peak))
        if op == "weekend":
            goals.append(("weekend within 2x of its replayed trace", f"{v / f:.2f}x", v / f <= 2.0))
    for n in SEASONS:
        v, f = times.get(f"engine/standings/{n}"), times.get(f"floor/standings/{n}")
        if v is not None and f is not None:
            rows.append((f"standings, season of {n}", ms(v), ms(f), f"{v / f:.2f}", ""))
    t100, t1000 = times.get("engine/standings/100"), times.get("engine/standings/1000")
    if "engine/standings" in fits:
        fit = fits["engine/standings"]
        grows_ok = fit in ("(1)", "lgN", "N", "NlgN")
        goals.append(("standings grow at most as n log n (fitted)", fit, grows_ok))
    if t100 and t1000:
        goals.append(("standings of 1,000 within 12x of 100", f"{t1000 / t100:.2f}x",
                      t1000 / t100 <= 12.0))
    for path in sorted(glob.glob(os.path.join(out, "startup_*.json"))):
        s = json.load(open(path))
        ratio = s["veltora_s"] / s["floor_s"]
        mratio = s["veltora_kb"] / s["floor_kb"] if s["floor_kb"] else float("nan")
        rows.append((s["name"] + " (start-up)", ms(s["veltora_s"] * 1e6), ms(s["floor_s"] * 1e6),
                     f"{ratio:.2f}", f"{mem(s['veltora_kb'])} / {mem(s['floor_kb'])}"))
        goals.append((s["name"] + ": start-up within 1.2x", f"{ratio:.2f}x", ratio <= 1.2))
        goals.append((s["name"] + ": peak memory within 1.5x", f"{mratio:.2f}x", mratio <= 1.5))

    head = ("operation", "Veltora", "floor", "ratio", "peak memory (Veltora / floor)")
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
    line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    for path in sorted(glob.glob(os.path.join(out, "*.skip"))):
        name, reason = open(path).read().rstrip("\n").split("\t", 1)
        print(f"skipped: {name}: {reason}")
    print()
    if smoke:
        # One run of each row says that everything runs, not how fast: no goal is judged.
        print("smoke run: every row ran once; the figures are not judged against the goals")
        for what, figure, _ in goals:
            print(f"not judged  {what}: {figure}")
        return
    for what, figure, ok in goals:
        print(f"{'met   ' if ok else 'MISSED'}  {what}: {figure}")


if __name__ == "__main__":
    main()
