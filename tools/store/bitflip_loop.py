#!/usr/bin/env python3
"""Flips random bits in copies of a good store and opens each copy with the game.

The good store is written by the game itself (many keys of the three types); its last changes are
left in the write-ahead log, as a game that was killed leaves them. The runs take turns: bits
anywhere in the file, one bit in the file's 100-byte header, bits in the log. For each copy, the keys
that can still be read from the damaged files (read as the game's recovery reads it, see
storecheck.py) must all reach the game's dump with their values, the game must exit 0, a damaged file
must be kept aside, never deleted, and the game must go on saving (a header flip is damage to
recover, not a reason to play unsaved).

Usage: bitflip_loop.py [--runs 200] [--binary build/release/redazev] [--seed 1] [--work DIR]
Prints one line per run that loses a key or fails, then the totals; exits 1 when any run failed.
"""
import argparse
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import storecheck  # noqa: E402


def make_good_store(binary, data_dir):
    args = [binary, "--headless", "--scene", "Sandbox", "--frames", "1", "--data-dir", data_dir]
    for i in range(14):
        args += ["--set-int", "MissionValue%d=%d" % (i, i * 37)]
    for i in range(60):
        args += ["--set-int", "Key%03d=%d" % (i, (i * 7919) % 100000 - 50000)]
    for i in range(30):
        args += ["--set-float", "Real%02d=%s" % (i, repr(i / 7.0))]
    for i in range(30):
        args += ["--set-text", "Text%02d=%s" % (i, "value number %d, \u00e4\u00f6\u00fc" % i)]
    args += ["--set-int", "Coin=250", "--set-text", "Nickname=Ana", "--set-float", "ExpPlayer=0.5"]
    subprocess.run(args, check=True, capture_output=True)
    store = os.path.join(data_dir, "redazev.db")
    # The last changes stay in the log: copied while a connection that never folds it is open.
    db = sqlite3.connect(store)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("PRAGMA wal_autocheckpoint=0")
    for i in range(20):
        db.execute("UPDATE kv SET value = ? WHERE key = ?", ((i * 104729) % 100000 - 50000, "Key%03d" % i))
        db.commit()
    logged = os.path.join(data_dir, "logged")
    os.makedirs(logged, exist_ok=True)
    for suffix in ("", "-wal"):
        shutil.copy(store + suffix, os.path.join(logged, "redazev.db" + suffix))
    db.close()
    return os.path.join(logged, "redazev.db")


def flip(path, rng, first, end, count):
    with open(path, "r+b") as f:
        for _ in range(count):
            at = rng.randrange(first, end)
            f.seek(at)
            byte = f.read(1)[0] ^ (1 << rng.randrange(8))
            f.seek(at)
            f.write(bytes([byte]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--binary", default="build/release/redazev")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", default=None)
    a = parser.parse_args()
    rng = random.Random(a.seed)
    work = a.work or tempfile.mkdtemp(prefix="redazev-bitflip-")
    good = make_good_store(a.binary, os.path.join(work, "good"))
    size = os.path.getsize(good)
    log_size = os.path.getsize(good + "-wal")
    total_keys = len(storecheck.readable(good))
    stats = {"runs": 0, "failed": 0, "healthy": 0, "moved_aside": 0, "readable": 0, "recovered": 0, "lost": 0,
             "file": 0, "header": 0, "log": 0, "unsaved": 0}
    for run in range(a.runs):
        data = os.path.join(work, "run%03d" % run)
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        store = os.path.join(data, "redazev.db")
        shutil.copy(good, store)
        shutil.copy(good + "-wal", store + "-wal")
        where = ("file", "header", "log")[run % 3]
        stats[where] += 1
        if where == "file":
            flip(store, rng, 0, size, rng.randint(1, 4))
        elif where == "header":
            flip(store, rng, 0, 100, 1)
        else:
            flip(store + "-wal", rng, 0, log_size, rng.randint(1, 4))
        probe = os.path.join(work, "probe")
        shutil.rmtree(probe, ignore_errors=True)
        os.makedirs(probe)
        for suffix in ("", "-wal"):  # the reader must not touch the game's input
            shutil.copy(store + suffix, os.path.join(probe, "redazev.db" + suffix))
        expected = storecheck.readable(os.path.join(probe, "redazev.db"))
        shutil.rmtree(probe, ignore_errors=True)
        dump = os.path.join(work, "dump%03d.json" % run)
        p = subprocess.run([a.binary, "--headless", "--scene", "Sandbox", "--frames", "1", "--data-dir", data,
                            "--dump", dump], capture_output=True, text=True, errors="replace")
        stats["runs"] += 1
        aside = [n for n in os.listdir(data) if ".corrupt-" in n and not n.endswith(("-wal", "-shm"))]
        stats["moved_aside" if aside else "healthy"] += 1
        if p.returncode != 0 or not os.path.exists(dump):
            stats["failed"] += 1
            print("run %d: exit %d: %s" % (run, p.returncode, p.stderr.strip()[-300:]))
            continue
        if "not be saved" in p.stderr:
            stats["unsaved"] += 1
            stats["failed"] += 1
            print("run %d (%s): plays unsaved: %s" % (run, where, p.stderr.strip()[-300:]))
        got = storecheck.from_dump(json.load(open(dump, encoding="utf-8"))["store"])
        lost = [k for k, v in expected.items() if got.get(k) != v]
        stats["readable"] += len(expected)
        stats["recovered"] += len(expected) - len(lost)
        stats["lost"] += len(lost)
        if lost:
            stats["failed"] += 1
            print("run %d: lost %d of %d readable keys, e.g. %r: expected %r, got %r" %
                  (run, len(lost), len(expected), lost[0], expected[lost[0]], got.get(lost[0])))
        os.remove(dump)
        shutil.rmtree(data, ignore_errors=True)
    print("bit flips: %(runs)d copies (%(file)d in the file, %(header)d in its header, %(log)d in the log), "
          "%(healthy)d opened as healthy, %(moved_aside)d moved aside, %(unsaved)d played unsaved; "
          "%(readable)d keys readable after the damage, %(recovered)d reached the game, %(lost)d lost; "
          "%(failed)d runs failed" % stats +
          " (store of %d keys, %d bytes, log of %d bytes)" % (total_keys, size, log_size))
    if not a.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if stats["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
