#!/usr/bin/env python3
"""Saves that survive a kill: runs the level-1 solution (a first run, then a level won)
and kills it, either at each file rename in turn (strace's fault injection: the N-th
rename never happens, the process dies there) or at random moments. After every kill
it checks the data folder, starts the game again on it, and checks again:

- every level record is whole JSON {"locked": true|false} and the preferences file a
  JSON object (the old or the new content, never a mix);
- the records are consistent: once the first level's record exists, all of them do;
- the next start leaves level 1 open and closes no level that was open.

usage: kill_saves.py WORKSITE renames | random COUNT
"""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

LEVELS = 20
SOLUTION = "content/solutions/level01.json"


def records(folder):
    """The level records and preferences of `folder`; raises on a broken one."""
    found = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if name.startswith("."):
            continue  # a temporary file of a killed write: removed at the next start
        if name.startswith("LevelData"):
            with open(path, "rb") as f:
                value = json.loads(f.read().decode("utf-8"))
            if not (isinstance(value, dict) and isinstance(value.get("locked"), bool)):
                raise ValueError(f"{name} is not a level record: {value!r}")
            found[name] = value["locked"]
        elif name == "preferences.json":
            with open(path, "rb") as f:
                value = json.loads(f.read().decode("utf-8"))
            if not isinstance(value, dict):
                raise ValueError(f"preferences.json is not an object: {value!r}")
    if "LevelData0" in found:
        missing = [i for i in range(LEVELS) if f"LevelData{i}" not in found]
        if missing:
            raise ValueError(f"the first level's record exists but not those of {missing}")
    return found


def check(worksite, folder, what):
    before = records(folder)
    subprocess.run([worksite, "--headless", "--data-dir", folder, "--scene", "MainMenu",
                    "--seconds", "2"], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)
    after = records(folder)
    if after.get("LevelData0") is not False:
        raise ValueError(f"{what}: level 1 is not open after the next start: {after}")
    reopened = [n for n, locked in before.items() if not locked and after.get(n) is not False]
    if reopened:
        raise ValueError(f"{what}: open levels closed by the next start: {reopened}")


def run_game(worksite, folder, inject=None):
    """One run of the solution; with `inject`, killed at that rename. Returns the exit
    status (negative: the signal)."""
    cmd = [worksite, "--headless", "--data-dir", folder, "--script", SOLUTION]
    env = None
    if inject:
        cmd = ["strace", "-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2",
               "-e", f"inject=rename,renameat,renameat2:signal=KILL:when={inject}"] + cmd
        # A sanitizer build's leak check cannot run under ptrace: it would fail every run
        # that lives to its end. The other tests of that build check for leaks.
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300,
                          env=env)
    return done.returncode


def renames(worksite):
    kills = 0
    n = 1
    while True:
        folder = tempfile.mkdtemp(prefix="worksite-kill-")
        try:
            status = run_game(worksite, folder, inject=n)
            if status == 0:
                break  # the run has fewer renames than n: every one was tried
            if status != -signal.SIGKILL:
                # Neither killed nor done: trying the next rename would never end.
                print(f"kill_saves: the run to be killed at rename {n} ended with status"
                      f" {status} instead")
                return False
            kills += 1
            check(worksite, folder, f"killed at rename {n}")
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        n += 1
    print(f"kill_saves: killed at each of {kills} renames; every record whole, level 1 open")
    return kills > 0


def random_kills(worksite, count):
    rng = random.Random(os.environ.get("KILL_SEED", "1"))
    corrupt = 0
    for i in range(count):
        folder = tempfile.mkdtemp(prefix="worksite-kill-")
        try:
            proc = subprocess.Popen([worksite, "--headless", "--data-dir", folder, "--script",
                                     SOLUTION], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.0, 0.25))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            try:
                check(worksite, folder, f"random kill {i}")
            except (ValueError, json.JSONDecodeError, UnicodeDecodeError) as e:
                corrupt += 1
                print(f"kill_saves: {e}")
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    print(f"kill_saves: {count} random kills, {corrupt} with a broken or inconsistent store")
    return corrupt == 0


def main():
    worksite, mode = sys.argv[1], sys.argv[2]
    ok = renames(worksite) if mode == "renames" else random_kills(worksite, int(sys.argv[3]))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
