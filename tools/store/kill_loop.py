#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments of whole matches, over and over, on one store.

Each run starts a headless match with the pilot playing (the match's own writes: missions, kills,
coins at the end) and first writes a key of its own (LoopRunN) from the command line. The run is
killed at a random moment between its start and the end of a match. After each kill the store is
read: every key seen after an earlier kill must still be there (the game never erases keys in a
match), the run's own key must keep its value once it has been seen, and the next run must find
the store healthy (no "damaged" or "not saved" message, nothing moved aside).

Usage: kill_loop.py [--runs 300] [--binary build/release/redazev] [--seed 1] [--longest 12] [--work DIR]
Exits 1 when any key was lost or any run found the store damaged.
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import storecheck  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=300)
    parser.add_argument("--binary", default="build/release/redazev")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--longest", type=float, default=12.0, help="latest kill, in seconds after the start")
    parser.add_argument("--work", default=None)
    a = parser.parse_args()
    rng = random.Random(a.seed)
    work = a.work or tempfile.mkdtemp(prefix="redazev-kill-")
    data = os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    store = os.path.join(data, "redazev.db")
    seen = {}   # key -> the run after which it was first seen
    fixed = {}  # LoopRun keys and their values
    problems = 0
    killed_at = []
    for run in range(a.runs):
        delay = rng.uniform(0.02, a.longest)
        args = [a.binary, "--headless", "--scene", "Game", "--autoplay", "--seconds", "900", "--seed", str(run),
                "--data-dir", data, "--set-int", "LoopRun%d=%d" % (run, run * 11 + 3)]
        p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(delay)
        p.send_signal(signal.SIGKILL)
        _, err = p.communicate()
        killed_at.append(delay)
        text = err.decode("utf-8", "replace")
        if "damaged" in text or "will not be saved" in text:
            problems += 1
            print("run %d: the store was not healthy at start: %s" % (run, text.strip()[-300:]))
        if any(".corrupt-" in n for n in os.listdir(data)):
            problems += 1
            print("run %d: a store was moved aside" % run)
            break
        probe = os.path.join(work, "probe")
        shutil.rmtree(probe, ignore_errors=True)
        os.makedirs(probe)
        for suffix in ("", "-wal"):
            if os.path.exists(store + suffix):
                shutil.copy(store + suffix, os.path.join(probe, "redazev.db" + suffix))
        now = storecheck.readable(os.path.join(probe, "redazev.db"))
        lost = [k for k in seen if k not in now]
        changed = [k for k, v in fixed.items() if now.get(k) != v]
        if lost or changed:
            problems += 1
            print("run %d (killed after %.2f s): lost %r, changed %r" % (run, delay, lost[:5], changed[:5]))
        for k, v in now.items():
            seen.setdefault(k, run)
            if k.startswith("LoopRun"):
                fixed.setdefault(k, v)
    runs_with_key = len(fixed)
    print("kill -9: %d runs killed between %.2f and %.2f s (median %.2f s); %d keys in the store, "
          "%d runs had written their own key before the kill; %d problems" %
          (len(killed_at), min(killed_at), max(killed_at), sorted(killed_at)[len(killed_at) // 2], len(seen),
           runs_with_key, problems))
    if not a.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
