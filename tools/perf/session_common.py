"""What the menu-session measurements share: their common options and the start under Xvfb."""
import argparse
import os
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def session_parser(description: str) -> argparse.ArgumentParser:
    ap = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", action="append", type=Path, help="a redazev binary (repeatable)")
    ap.add_argument("--window", action="append", help="window size WxH (repeatable)")
    ap.add_argument("--runs", type=int, default=3, help="measured runs per binary and size")
    ap.add_argument("--cache", choices=["warm", "empty"], default="warm")
    ap.add_argument("--script", type=Path, default=HERE / "menu_session.script")
    return ap


def binaries_and_windows(args):
    """The binaries and window sizes asked for, or None (said on stderr) when one is not a program."""
    binaries = [b.resolve() for b in (args.binary or [ROOT / "build" / "release" / "redazev"])]
    for b in binaries:
        if not os.access(b, os.X_OK):
            print(f"not a program: {b}", file=sys.stderr)
            return None
    return binaries, args.window or ["1280x720", "1920x1080"]


def rerun_under_xvfb(marker: str):
    """With no display, runs this script again under xvfb-run and gives its exit code; else None."""
    if os.environ.get("DISPLAY") or os.environ.get(marker):
        return None
    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        print("no display and no xvfb-run (apt-get install xvfb)", file=sys.stderr)
        return 2
    env = dict(os.environ, **{marker: "1"})
    return subprocess.run([xvfb, "-a", "-s", "-screen 0 2400x1400x24", sys.executable, *sys.argv],
                          env=env).returncode


def start_session(ap: argparse.ArgumentParser, marker: str):
    """Parses the options and makes sure of a display: (args, binaries, windows), or an exit code."""
    args = ap.parse_args()
    asked = binaries_and_windows(args)
    if asked is None:
        return 2
    code = rerun_under_xvfb(marker)
    if code is not None:
        return code
    return (args, *asked)
