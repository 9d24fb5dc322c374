#!/usr/bin/env python3
"""The demo launcher's closing summary: on a terminal it is printed only; without one (a start
from the desktop menu, whose entry has Terminal=false) the stand-in also shows it in a window,
and where that fails the season page is opened; a scripted run (VELTORA_HEADLESS_KEYS) shows
nothing. Played in an installed layout of stand-ins: corvel_t ends at once, velsim and xdg-open
write down how they were called.

    demo_launcher_check.py SOURCE_DIR
"""
import os
import pty
import shutil
import subprocess
import sys
import tempfile

source = sys.argv[1]
problems = []

STUB_VELSIM = """#!/bin/sh
if [ "${1:-}" = --summary ]; then
  { echo "velsim $*"; cat; } >>"$STUB_LOG"
  exit "${STUB_VELSIM_STATUS:-0}"
fi
exit 0
"""
STUB_OPEN = """#!/bin/sh
echo "xdg-open $*" >>"$STUB_LOG"
"""


def install(root):
    """bin/ and share/veltora/demo/ as the packages lay them out."""
    bin_dir = os.path.join(root, "bin")
    demo = os.path.join(root, "share", "veltora", "demo")
    os.makedirs(bin_dir)
    os.makedirs(demo)
    shutil.copy(os.path.join(source, "packaging", "veltora-demo"), bin_dir)
    for name in ("make_demo.py", "season.toml", "season_status.py"):
        shutil.copy(os.path.join(source, "demo", name), demo)
    for name, text in (("velsim", STUB_VELSIM), ("corvel_t", "#!/bin/sh\nexit 0\n"),
                       ("xdg-open", STUB_OPEN)):
        with open(os.path.join(bin_dir, name), "w") as f:
            f.write(text)
        os.chmod(os.path.join(bin_dir, name), 0o755)
    return bin_dir


def play(bin_dir, work, terminal, env_extra, page=False):
    """Runs the launcher; returns (status, what the stubs wrote down)."""
    log = os.path.join(work, "stub.log")
    if os.path.exists(log):
        os.remove(log)
    env = {k: v for k, v in os.environ.items()
           if k not in ("VELTORA_HEADLESS_KEYS", "DISPLAY", "WAYLAND_DISPLAY")}
    env.update({"HOME": work, "STUB_LOG": log, "DISPLAY": ":97",
                "PATH": bin_dir + os.pathsep + env.get("PATH", "")})
    env.update(env_extra)
    if page:
        util = os.path.join(work, ".veltora-demo", "corvel_t", "util")
        os.makedirs(util, exist_ok=True)
        with open(os.path.join(util, "season.html"), "w") as f:
            f.write("<html></html>\n")
    launcher = os.path.join(bin_dir, "veltora-demo")
    if terminal:
        main, sub = pty.openpty()
        p = subprocess.run([launcher], stdin=subprocess.DEVNULL, stdout=sub, stderr=sub, env=env,
                           timeout=120)
        os.close(sub)
        os.close(main)
    else:
        p = subprocess.run([launcher], stdin=subprocess.DEVNULL, capture_output=True, env=env,
                           timeout=120)
    written = open(log).read() if os.path.exists(log) else ""
    return p.returncode, written


CASES = [
    # name, on a terminal, environment, a season page, what the stubs must write down (or "")
    ("terminal", True, {}, False, ""),
    ("desktop", False, {}, False, "velsim --summary Veltora demo season\nNext: race 1 of 6"),
    ("scripted", False, {"VELTORA_HEADLESS_KEYS": " "}, False, ""),
    ("desktop_without_window", False, {"STUB_VELSIM_STATUS": "6"}, True, "xdg-open "),
]
with tempfile.TemporaryDirectory() as tmp:
    bin_dir = install(os.path.join(tmp, "inst"))
    for name, terminal, env_extra, page, wanted in CASES:
        work = os.path.join(tmp, name)
        os.makedirs(work)
        status, written = play(bin_dir, work, terminal, env_extra, page)
        if status != 0:
            problems.append("%s: status %d" % (name, status))
        if wanted and wanted not in written:
            problems.append("%s: wanted %r, the stubs wrote %r" % (name, wanted, written))
        if not wanted and written:
            problems.append("%s: nothing wanted, the stubs wrote %r" % (name, written))
        if name == "desktop_without_window" and "season.html" not in written:
            problems.append("%s: the season page was not opened: %r" % (name, written))

for p in problems:
    print("demo launcher:", p)
sys.exit(1 if problems else 0)
