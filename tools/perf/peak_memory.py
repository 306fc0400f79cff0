#!/usr/bin/env python3
"""Peak resident memory of the menu session in a window, and where it goes.

Runs the game in a window (under Xvfb when there is no display) through menu_session.script: the main
page, the profile window, the flag list, back, the shop, back, the leaderboard, close. For each run it
prints the peak resident size the kernel reports for the process (its maximum RSS, as VmHWM), and the
resident memory by kind at the highest moment seen while polling it every 20 ms: the heap and other
anonymous memory (pictures, fonts, scenes), the window's shared framebuffer, the game's own code and
the libraries' code and data.

    python3 tools/perf/peak_memory.py                          # build/release/redazev, 1280x720 and 1920x1080
    python3 tools/perf/peak_memory.py --runs 5 --binary OLD/redazev --binary build/release/redazev
    python3 tools/perf/peak_memory.py --window 1280x720 --limit 64   # exit 1 when a median is over 64 MiB

Several binaries are run alternately (one run of each in turn). Each binary keeps its own picture
cache; with --cache warm (the default) one unmeasured session fills it first. A binary finds its
assets beside it (`assets/`) as the build and an install do.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from session_common import session_parser, start_session  # noqa: E402

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
KINDS = ["heap", "anonymous", "framebuffer", "game code", "libraries"]


def load_average() -> str:
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def rss_kib(pid: int) -> int:
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def by_kind(pid: int, binary: Path) -> dict:
    """Resident KiB of each kind of mapping, from /proc/PID/smaps."""
    kinds = dict.fromkeys(KINDS, 0)
    kind = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            head = line.split(None, 5)
            if "-" in head[0] and len(head) >= 5 and not head[0].endswith(":"):
                name = head[5].strip() if len(head) > 5 else ""
                if name == "[heap]":
                    kind = "heap"
                elif name.startswith("/SYSV") or name.startswith("/dev/shm") or name.startswith("/memfd:"):
                    kind = "framebuffer"
                elif name.startswith("/"):
                    kind = "game code" if os.path.realpath(name) == str(binary) else "libraries"
                else:
                    kind = "anonymous"  # thread stacks and arenas, large blocks in mappings of their own
            elif line.startswith("Rss:") and kind:
                kinds[kind] += int(line.split()[1])
    return kinds


def run_session(binary: Path, window: str, cache: Path, script: Path):
    data = Path(tempfile.mkdtemp(prefix="redazev-memory-data-"))
    env = dict(os.environ, XDG_CACHE_HOME=str(cache))
    cmd = [str(binary), "--window", window, "--vsync", "off", "--seed", "3", "--set-int", "TutorialStage=3",
           "--set-int", "OpenedDays0=1", "--data-dir", str(data), "--script", str(script)]
    try:
        p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        high, kinds, began, at = 0, None, time.monotonic(), 0.0
        while True:
            # Reaped here, not by Popen, for the kernel's own peak: the child's maximum resident size.
            pid, status, usage = os.wait4(p.pid, os.WNOHANG)
            if pid:
                p.returncode = os.waitstatus_to_exitcode(status)
                return p.returncode, usage.ru_maxrss, kinds, at
            try:
                now = rss_kib(p.pid)
                if now > high:
                    high, kinds, at = now, by_kind(p.pid, binary), time.monotonic() - began
            except (OSError, ValueError, IndexError):
                pass  # the process ended between two reads
            time.sleep(0.02)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main() -> int:
    ap = session_parser(__doc__)
    ap.add_argument("--limit", type=float, help="MiB: exit 1 when a binary's median peak is above it")
    started = start_session(ap, "PEAK_MEMORY_UNDER_XVFB")
    if isinstance(started, int):
        return started
    args, binaries, windows = started

    work = Path(tempfile.mkdtemp(prefix="redazev-memory-"))
    print(f"binaries: {', '.join(map(str, binaries))}; cache {args.cache}; {args.runs} runs each; MiB")
    print(f"{'window':<10} {'binary':<6} {'run':>3} {'load':>16} {'peak':>6}  at highest poll (s into run): "
          + ", ".join(KINDS))
    failed = over = False
    try:
        for window in windows:
            caches = {b: work / f"cache-{i}-{window}" for i, b in enumerate(binaries)}
            if args.cache == "warm":
                for b in binaries:
                    run_session(b, window, caches[b], args.script)
            peaks = {b: [] for b in binaries}
            for run in range(args.runs):
                for i, b in enumerate(binaries):
                    if args.cache == "empty":
                        shutil.rmtree(caches[b], ignore_errors=True)
                    load = load_average()
                    rc, peak, kinds, at = run_session(b, window, caches[b], args.script)
                    if rc != 0 or not peak:
                        print(f"{window:<10} {i:<6} {run:>3} the session failed (exit {rc})")
                        failed = True
                        continue
                    peaks[b].append(peak / 1024)
                    split = ", ".join(f"{kinds[k] / 1024:.1f}" for k in KINDS) if kinds else "-"
                    print(f"{window:<10} {i:<6} {run:>3} {load:>16} {peak / 1024:>6.1f}  ({at:.1f} s) {split}",
                          flush=True)
            for i, b in enumerate(binaries):
                if not peaks[b]:
                    continue
                median = statistics.median(peaks[b])
                over = over or (args.limit is not None and median > args.limit)
                print(f"{window:<10} {i:<6} median peak of {len(peaks[b])} runs: {median:.1f} MiB "
                      f"(runs: {', '.join(f'{p:.1f}' for p in peaks[b])})")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed or over else 0


if __name__ == "__main__":
    sys.exit(main())
