#!/usr/bin/env python3
"""Each command's answers on its command line: --help (usage on stdout, status 0), --version
(name and version, then the licence; status 0), a wrong argument (usage on stderr, status 2); and a refusal that
names a folder names it by its native path.

    command_line_check.py VERSION velsim=PATH veltora=PATH corvel_t=PATH
"""
import os
import subprocess
import sys
import tempfile

version = sys.argv[1]
commands = dict(a.split("=", 1) for a in sys.argv[2:])
problems = []


def run(args, cwd=None):
    p = subprocess.run(args, cwd=cwd, capture_output=True, text=True, stdin=subprocess.DEVNULL,
                       env={k: v for k, v in os.environ.items() if k != "DISPLAY"}, timeout=60)
    return p.returncode, p.stdout, p.stderr


LICENCE = ("Licence: GPL-3.0-or-later (the GNU General Public License, version 3 or any later "
           "version)")
CASES = [
    # arguments, status, what stdout starts with, what stderr holds
    (["--help"], 0, "usage: {name}", ""),
    (["-h"], 0, "usage: {name}", ""),
    (["--version"], 0, "{name} " + version + "\n" + LICENCE + "\n", ""),
    (["--no-such-option"], 2, "", "usage: {name}"),
]
# corvel_t takes no argument but those two; veltora takes a command, its folder and options.
EXTRA = {
    "corvel_t": [(["extra"], 2, "", "usage: corvel_t")],
    "veltora": [(["page", "--race", "0"], 2, "", "usage: veltora"),
                (["check", "a", "b"], 2, "", "usage: veltora"), ([], 2, "", "usage: veltora")] +
               # Each command answers --help and --version as the bare command does.
               [([command, option], 0, start, "")
                for command in ("check", "undo", "new-season", "page", "career")
                for option, start in (("--help", "usage: veltora"),
                                      ("--version", "veltora " + version + "\n"))],
}
for name, path in commands.items():
    for args, status, out_start, err_has in CASES + EXTRA.get(name, []):
        out_start, err_has = out_start.format(name=name), err_has.format(name=name)
        rc, out, err = run([path] + args)
        what = "%s %s" % (name, " ".join(args))
        if rc != status:
            problems.append("%s: status %d, not %d" % (what, rc, status))
        if not out.startswith(out_start) or (not out_start and out):
            problems.append("%s: stdout %r" % (what, out[:80]))
        if err_has and err_has not in err:
            problems.append("%s: stderr %r" % (what, err[:80]))
        if not err_has and err:
            problems.append("%s: stderr %r" % (what, err[:80]))

# Refusals name folders as the user types them, not in the engine's DOS form.
with tempfile.TemporaryDirectory() as d:
    d = os.path.realpath(d)
    rc, out, err = run([commands["velsim"]], cwd=d)
    if rc != 3 or ("in %s\n" % d) not in err:
        problems.append("velsim without velsim.ctl: status %d, stderr %r" % (rc, err))
    rc, out, err = run([commands["veltora"], "page", d])
    if rc != 1 or ("%s holds no season" % d) not in err:
        problems.append("veltora page on an empty folder: status %d, stderr %r" % (rc, err))

for p in problems:
    print("command_line_check:", p)
sys.exit(1 if problems else 0)
