#!/usr/bin/env python3
"""Frame times of the menu session, as a player sees them.

Runs the game in a window (under Xvfb when there is no display) through menu_session.script: the main
page, the profile window, the flag list, back, the shop, back, the leaderboard, close. A small preloaded
library (frame_clock.c) notes the main thread's processor time between presents; this prints, per
binary and window size, the frames after the first one, their median, 99th percentile and maximum, and
how many took over 16.7 ms, with the load average at the start of each run and the run's peak
resident memory.

    python3 tools/perf/menu_session.py                       # build/release/redazev, 1280x720 and 1920x1080
    python3 tools/perf/menu_session.py --runs 5 --binary OLD/redazev --binary build/release/redazev
    python3 tools/perf/menu_session.py --cache empty         # every run on an empty picture cache

Several binaries are run alternately (one run of each in turn), so a busy machine weighs on them alike.
Each binary keeps its own picture cache; with --cache warm (the default) one unmeasured session fills
it first. A binary finds its assets beside it (`assets/`) as the build and an install do.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from session_common import session_parser, start_session  # noqa: E402

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
LIMIT_MS = 16.7


def build_clock(into: Path) -> Path:
    lib = into / "frame_clock.so"
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", str(lib), str(HERE / "frame_clock.c"), "-ldl"],
                   check=True)
    return lib


def load_average() -> str:
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def run_session(binary: Path, window: str, cache: Path, log: Path, clock: Path, script: Path) -> int:
    data = Path(tempfile.mkdtemp(prefix="redazev-session-data-"))
    env = dict(os.environ, XDG_CACHE_HOME=str(cache), FRAME_LOG=str(log), LD_PRELOAD=str(clock))
    try:
        cmd = [str(binary), "--window", window, "--vsync", "off", "--seed", "3", "--set-int", "TutorialStage=3",
               "--set-int", "OpenedDays0=1", "--data-dir", str(data), "--script", str(script)]
        return subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE).returncode
    finally:
        shutil.rmtree(data, ignore_errors=True)


def read_frames(log: Path):
    cpu, wall, rss = [], [], None
    for line in log.read_text().splitlines():
        if line.startswith("# maxrss_kb"):
            rss = int(line.split()[2]) / 1024
        elif line and not line.startswith("#"):
            c, w = line.split()[:2]
            cpu.append(float(c))
            wall.append(float(w))
    return cpu, wall, rss


def summary(cpu, wall):
    frames = cpu[1:]  # the first frame of the session is the start-up's
    if not frames:
        return None
    ordered = sorted(frames)
    p99 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))]
    over = [(sum(wall[: i + 2]) / 1000, c) for i, c in enumerate(frames) if c > LIMIT_MS]
    return {"frames": len(frames), "median": statistics.median(frames), "p99": p99, "max": ordered[-1],
            "over": over}


def main() -> int:
    ap = session_parser(__doc__)
    ap.add_argument("--keep", type=Path, help="keep the frame logs and caches in this folder")
    started = start_session(ap, "MENU_SESSION_UNDER_XVFB")
    if isinstance(started, int):
        return started
    args, binaries, windows = started

    work = args.keep or Path(tempfile.mkdtemp(prefix="redazev-session-"))
    work.mkdir(parents=True, exist_ok=True)
    clock = build_clock(work)
    print(f"binaries: {', '.join(map(str, binaries))}; cache {args.cache}; {args.runs} runs each")
    print(f"{'window':<10} {'binary':<6} {'run':>3} {'load':>16} {'frames':>7} {'median':>7} {'p99':>7} "
          f"{'max':>7} {'>16.7':>6} {'MiB':>5}  frames over (s into the session: ms)")
    failed = False
    for window in windows:
        caches = {b: work / f"cache-{i}-{window}" for i, b in enumerate(binaries)}
        for cache in caches.values():
            shutil.rmtree(cache, ignore_errors=True)
        if args.cache == "warm":
            for b in binaries:
                run_session(b, window, caches[b], work / "warm-up.log", clock, args.script)
        results = {b: [] for b in binaries}
        for run in range(args.runs):
            for i, b in enumerate(binaries):
                if args.cache == "empty":
                    shutil.rmtree(caches[b], ignore_errors=True)
                log = work / f"frames-{i}-{window}-{run}.log"
                load = load_average()
                rc = run_session(b, window, caches[b], log, clock, args.script)
                cpu, wall, rss = read_frames(log) if log.exists() else ([], [], None)
                s = summary(cpu, wall)
                if rc != 0 or not s:
                    print(f"{window:<10} {i:<6} {run:>3} the session failed (exit {rc})")
                    failed = True
                    continue
                results[b].append(s)
                spikes = " ".join(f"{t:.2f}:{c:.1f}" for t, c in s["over"][:12])
                peak = f"{rss:.0f}" if rss else "?"
                print(f"{window:<10} {i:<6} {run:>3} {load:>16} {s['frames']:>7} {s['median']:>7.2f} "
                      f"{s['p99']:>7.2f} {s['max']:>7.2f} {len(s['over']):>6} {peak:>5}  {spikes}", flush=True)
        for i, b in enumerate(binaries):
            got = results[b]
            if got:
                print(f"{window:<10} {i:<6} med  of {len(got)} runs: median {statistics.median(r['median'] for r in got):.2f} "
                      f"p99 {statistics.median(r['p99'] for r in got):.2f} max {statistics.median(r['max'] for r in got):.2f} "
                      f"over 16.7 ms {statistics.median(len(r['over']) for r in got):g} "
                      f"(runs: {', '.join(str(len(r['over'])) for r in got)})")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
