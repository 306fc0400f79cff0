#!/usr/bin/env python3
"""Soak runs of whole matches with the pilot, and what they show.

    soak_report.py --binary build/release/redazev --seeds 1-20 [--seconds 600] [--jobs 4] [--keep DIR]
    soak_report.py DUMP.json ...            (read dumps of runs made by hand)

Each run is `--headless --scene Game --set-int TutorialStage=3 --autoplay --seed S --seconds T --dump`.
From the dump's match record (the MatchRecorder's one-per-second samples) and the pilot's fields it
prints a table of placing, kills, areas visited, houses entered, kits used, fights run from through
an exit and bots met per seed, and every stand-off: a stretch of 60 s or more in which two fighters
stood within 5 units of each other, facing each other, both with rounds in their guns, and neither
one's health changed. Exits with 1 when a run failed, shows a stand-off, meets no bot or visits fewer
than three areas, and when no run kills anyone or finishes a heal.
"""
import argparse
import concurrent.futures
import json
import math
import os
import subprocess
import sys
import tempfile

STANDOFF_SECONDS = 60
NEAR = 5.0
MIN_AREAS = 3


def parse_seeds(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        elif part:
            out.append(int(part))
    return out


def run(binary, seed, seconds, keep):
    dump = os.path.join(keep, "seed%d.json" % seed)
    data = tempfile.mkdtemp(prefix="redazev-soak-")
    cmd = [binary, "--headless", "--scene", "Game", "--set-int", "TutorialStage=3", "--autoplay", "--seed",
           str(seed), "--seconds", str(seconds), "--data-dir", data, "--dump", dump]
    r = subprocess.run(cmd, capture_output=True, text=True)
    return seed, r.returncode, dump, r.stderr.strip()


def component(doc, kind):
    for o in doc["objects"]:
        c = o["components"].get(kind)
        if c is not None:
            return o, c
    return None, None


def text_at(doc, path):
    for o in doc["objects"]:
        if o["path"] == path:
            return o["components"].get("Text", {}).get("text", "")
    return ""


def parse_samples(lines):
    """[(t, place, {name: (x, y, facing, health, cls, loaded)})]"""
    out = []
    for line in lines:
        head, *fighters = line.split("|")
        t, place = head.split(" ", 1)
        seen = {}
        for f in fighters:
            name, x, y, face, hp, cls, loaded = f.rsplit(" ", 6)
            seen[name] = (float(x), float(y), float(face), float(hp), int(cls), loaded == "1")
        out.append((float(t), place, seen))
    return out


def facing_each_other(a, b):
    # +1 faces smaller x, -1 larger x.
    a_sees = (b[0] < a[0]) == (a[2] > 0)
    b_sees = (a[0] < b[0]) == (b[2] > 0)
    return a_sees and b_sees


def standoffs(samples):
    """Stretches of STANDOFF_SECONDS or more: [((a, b), start, end)]."""
    since = {}   # pair -> (start, health of a, health of b)
    found = {}   # (pair, start) -> end
    for t, place, seen in samples:
        names = sorted(seen)
        now = {}
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                fa, fb = seen[a], seen[b]
                close = math.hypot(fa[0] - fb[0], fa[1] - fb[1]) < NEAR
                armed = fa[4] != 0 and fb[4] != 0 and fa[5] and fb[5]
                if not (close and armed and facing_each_other(fa, fb)):
                    continue
                key = (a, b)
                old = since.get(key)
                now[key] = old if old and old[1:] == (fa[3], fb[3]) else (t, fa[3], fb[3])
                if t - now[key][0] >= STANDOFF_SECONDS:
                    found[(key, now[key][0])] = t
        since = now
    return [(k, s, e) for (k, s), e in found.items()]


def report(dump):
    doc = json.load(open(dump))
    _, gm = component(doc, "Qel_GameManager")
    _, pilot = component(doc, "PlayerAutopilot")
    _, rec = component(doc, "MatchRecorder")
    samples = parse_samples(rec["Samples"]) if rec else []
    placing = text_at(doc, "Canvas/GameOverWindow/Panel/Top") or ""
    if not placing:
        for o in doc["objects"]:
            if o["name"] == "NumberTop" or o["path"].endswith("/NumberTop"):
                placing = o["components"].get("Text", {}).get("text", "")
    alive = gm and not gm.get("isPlayerDead")
    return {
        "placing": placing if placing and gm.get("isPlayerDead") else ("alive, %d left" % gm["GeneralCountPlayers"] if gm else "?"),
        "kills": gm["CountKill"] if gm else 0,
        "areas": pilot["AreasVisited"] if pilot else [],
        "houses": pilot["HousesEntered"] if pilot else 0,
        "bots": pilot["BotsMet"] if pilot else 0,
        "heals": pilot.get("Heals", 0) if pilot else 0,
        "escapes": pilot.get("Escapes", 0) if pilot else 0,
        "standoffs": standoffs(samples),
        "samples": len(samples),
        "over": not alive,
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dumps", nargs="*")
    ap.add_argument("--binary")
    ap.add_argument("--seeds", default="1-20")
    ap.add_argument("--seconds", type=float, default=600)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--keep", default=None)
    args = ap.parse_args()
    runs = []
    failed = False
    if args.binary:
        keep = args.keep or tempfile.mkdtemp(prefix="redazev-soak-dumps-")
        os.makedirs(keep, exist_ok=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(args.jobs, 4))) as pool:
            for seed, code, dump, err in pool.map(lambda s: run(args.binary, s, args.seconds, keep), parse_seeds(args.seeds)):
                if code != 0:
                    print("seed %d: exit %d %s" % (seed, code, err))
                    failed = True
                    continue
                runs.append(("%d" % seed, dump))
    runs += [(os.path.basename(d), d) for d in args.dumps]
    print("| seed | placing | kills | areas | houses | heals | escapes | bots met | stand-offs |")
    print("|---|---|---|---|---|---|---|---|---|")
    totals = {"kills": 0, "areas": 0, "bots": 0, "heals": 0}
    for label, dump in runs:
        r = report(dump)
        totals["kills"] += r["kills"]
        totals["areas"] += len(r["areas"])
        totals["bots"] += r["bots"]
        totals["heals"] += r["heals"]
        so = "; ".join("%s/%s %.0f-%.0f s" % (k[0], k[1], s, e) for k, s, e in r["standoffs"]) or "none"
        print("| %s | %s | %d | %d (%s) | %d | %d | %d | %d | %s |" % (
            label, r["placing"], r["kills"], len(r["areas"]), " ".join(r["areas"]), r["houses"], r["heals"],
            r["escapes"], r["bots"], so))
        if r["standoffs"] or r["bots"] == 0 or len(r["areas"]) < MIN_AREAS:
            failed = True
    if runs and (totals["kills"] == 0 or totals["heals"] == 0):
        print("no run %s" % ("killed anyone" if totals["kills"] == 0 else "finished a heal"))
        failed = True
    if runs:
        n = len(runs)
        print("\n%d runs: %.1f kills, %.1f areas, %.1f heals, %.1f bots met on average" % (
            n, totals["kills"] / n, totals["areas"] / n, totals["heals"] / n, totals["bots"] / n))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
