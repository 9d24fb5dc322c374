#!/usr/bin/env python3
"""One program per season, with real processes: a corvel_t held open at the menu of race 2 (its
headless presenter, more keys from standard input) keeps a second corvel_t, `veltora undo`,
`veltora new-season` and `veltora page` out of the folder (status 1, the holder named, no file
changed) while `veltora check` reads it; the holder then plays race 2 once. A holder killed with
SIGKILL leaves no lock behind: the next program runs.

With --wine VELTORA_EXE (the Windows build's veltora.exe, run by Wine in the caller's
WINEPREFIX) the lock is seen across the two systems' locks: veltora.exe is refused while the
native corvel_t holds the folder, and while veltora.exe holds it (waiting at its question) the
native programs are refused.

usage: season_lock_check.py CORVEL_T VELTORA MAKE_DEMO STAND_IN [--wine VELTORA_EXE]
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

WEEKEND_KEYS = " 1 <enter>  y <enter>  y       "  # qualifying, race and standings, all "yes"
WAITING = "corvel_t: waiting for keys"


def snapshot(root):
    out = {}
    for d, _, files in os.walk(root):
        for f in files:
            p = os.path.join(d, f)
            with open(p, "rb") as fh:
                out[os.path.relpath(p, root)] = fh.read()
    return out


def race_in_state(util):
    with open(os.path.join(util, "corvel.ini"), "rb") as f:
        return f.read(1)[0] - 0x40


def main():
    corvel_t, veltora, make_demo, stand_in = sys.argv[1:5]
    veltora_exe = sys.argv[6] if len(sys.argv) > 6 and sys.argv[5] == "--wine" else None
    passed = failed = 0

    def check(what, ok, detail=""):
        nonlocal passed, failed
        if ok:
            passed += 1
        else:
            failed += 1
            print("FAILED: %s %s" % (what, detail))

    with tempfile.TemporaryDirectory() as root:
        subprocess.run([sys.executable, make_demo, "--dest", root, "--edition", "corvel_t",
                        "--native-sim", stand_in, "--automatic"], check=True,
                       stdout=subprocess.DEVNULL)
        util = os.path.join(root, "corvel_t", "util")

        def corvel(keys, **kw):
            env = dict(os.environ, VELTORA_HEADLESS_KEYS=keys)
            env.pop("VELTORA_HEADLESS_MORE_KEYS", None)
            return subprocess.run([corvel_t], cwd=util, env=env, capture_output=True, text=True,
                                  stdin=subprocess.DEVNULL, **kw)

        def tool(*args):
            return subprocess.run([veltora, *args, util], capture_output=True, text=True,
                                  stdin=subprocess.DEVNULL)

        def hold():
            """A corvel_t at its first wait for a key, holding the folder from then on."""
            env = dict(os.environ, VELTORA_HEADLESS_KEYS="", VELTORA_HEADLESS_MORE_KEYS="1")
            p = subprocess.Popen([corvel_t], cwd=util, env=env, stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            line = p.stderr.readline().strip()
            check("the holder waits at its menu", line == WAITING, line)
            return p

        r = corvel(WEEKEND_KEYS)
        check("race 1 played", r.returncode == 0 and race_in_state(util) == 2, r.stderr)

        holder = hold()
        named = "corvel_t (process %d)" % holder.pid
        before = snapshot(root)

        r = corvel(WEEKEND_KEYS)
        check("a second corvel_t is refused", r.returncode == 1, "%d %s" % (r.returncode, r.stdout))
        for args in (["undo", "--yes"], ["new-season", "--yes"], ["page"]):
            r = tool(*args)
            want = "veltora: %s: the season is in use by %s; nothing was changed\n" % (util, named)
            check("%s refused" % args, r.returncode == 1 and r.stderr == want, r.stderr)
        r = tool("check")
        check("check reads the held season", r.returncode == 0 and "no problems" in r.stdout,
              r.stdout + r.stderr)
        check("the refused programs changed no file", snapshot(root) == before)

        # The holder plays race 2: it is counted once.
        holder.stdin.write(WEEKEND_KEYS + "\n")
        holder.stdin.close()
        holder.stderr.read()
        check("the holder played race 2", holder.wait() == 0 and race_in_state(util) == 3)

        # A holder that dies without a word leaves the folder free.
        holder = hold()
        holder.send_signal(signal.SIGKILL)
        holder.wait()
        r = tool("undo", "--yes")
        check("undo after the holder was killed", r.returncode == 0 and race_in_state(util) == 2,
              r.stdout + r.stderr)
        r = corvel(WEEKEND_KEYS)
        check("corvel_t after it", r.returncode == 0 and race_in_state(util) == 3, r.stderr)
        lock = os.path.join(util, "veltora.lck")
        text = open(lock, "rb").read() if os.path.isfile(lock) else b""
        check("the lock file names its last holder, one line", text.startswith(b"corvel_t ")
              and text.endswith(b"\r\n") and text.count(b"\n") == 1, repr(text))

        if veltora_exe:
            wine = shutil.which("wine64") or shutil.which("wine") or "/usr/lib/wine/wine64"
            env = dict(os.environ, WINEDLLOVERRIDES="mscoree,mshtml=", WINEDEBUG="-all")
            util_z = "Z:" + util.replace("/", "\\")

            holder = hold()
            named = "corvel_t (process %d)" % holder.pid
            before = snapshot(root)
            r = subprocess.run([wine, veltora_exe, "undo", "--yes", util_z], env=env,
                               capture_output=True, text=True, stdin=subprocess.DEVNULL)
            check("veltora.exe refused while corvel_t holds the folder",
                  r.returncode == 1 and ("in use by %s" % named) in r.stderr, r.stderr)
            check("veltora.exe changed no file", snapshot(root) == before)
            holder.stdin.close()
            holder.stderr.read()
            holder.wait()

            # veltora.exe asks before it takes the standings back, the folder held meanwhile.
            asking = subprocess.Popen([wine, veltora_exe, "undo", util_z], env=env,
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL)
            said = b""
            while b"[y/N]" not in said:
                c = asking.stdout.read(1)
                if not c:
                    break
                said += c
            check("veltora.exe asks", b"[y/N]" in said, repr(said))
            before = snapshot(root)
            r = corvel(WEEKEND_KEYS)
            check("corvel_t refused while veltora.exe holds the folder", r.returncode == 1,
                  "%d" % r.returncode)
            r = tool("new-season", "--yes")
            check("veltora refused while veltora.exe holds the folder",
                  r.returncode == 1 and "in use by veltora (process " in r.stderr, r.stderr)
            check("the refused native programs changed no file", snapshot(root) == before)
            asking.communicate(b"n\n")
            check("veltora.exe declined", asking.returncode == 1)

    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
