#!/usr/bin/env bash
# Records a scripted session in a real window (under Xvfb) over a save that already holds progress,
# replays the recording headless into an empty data folder, and compares the two end states (the
# dump's objects, profile and store). A replay never writes over a folder that holds a store.
# Usage: check_record.sh BINARY SESSION_SCRIPT
set -euo pipefail
bin="$1"
session="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run_window() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1600x1000x24" "$@"; fi
}
# A save with progress (and a stored fullscreen mode that the command line's --window overrides).
"$bin" --headless --frames 1 --data-dir "$work/window" --set-int Coin=4321 --set-int Diamond=55 \
    --set-int LevelPlayer=12 --set-float ExpPlayer=0.25 --set-text "Nickname=Old Save" \
    --set-int Fullscreen=1 >"$work/save.log" 2>&1 || { cat "$work/save.log"; echo "could not write the save"; exit 1; }
# Under the sanitizers the window's display and GL driver libraries keep allocations the leak check
# cannot trace to any caller; the headless replay below is still checked for leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy run_window "$bin" --window 1280x720 --scene Game --set-int TutorialStage=3 --seed 4 \
    --clock 2026-12-23T10:00:00 --script "$session" --record "$work/recorded.txt" \
    --data-dir "$work/window" --dump "$work/window.json" >"$work/window.log" 2>&1 ||
    { cat "$work/window.log"; echo "the windowed session failed"; exit 1; }
"$bin" --headless --script "$work/recorded.txt" --data-dir "$work/replay" --dump "$work/replay.json" \
    >"$work/replay.log" 2>&1 || { cat "$work/replay.log"; echo "the replay failed"; exit 1; }
set +e
"$bin" --headless --script "$work/recorded.txt" --data-dir "$work/replay" >"$work/again.log" 2>&1
again=$?
set -e
[ "$again" -eq 2 ] && grep -q "empty folder" "$work/again.log" ||
    { cat "$work/again.log"; echo "a second replay into a folder with a store should stop with 2, got $again"; exit 1; }
python3 - "$work/window.json" "$work/replay.json" "$work/recorded.txt" <<'PY'
import json, sys
a, b = (json.load(open(f)) for f in sys.argv[1:3])
lines = open(sys.argv[3]).read().splitlines()
assert any(l.startswith("key down") for l in lines) and any(l.startswith("touch down") for l in lines), "no input recorded"
assert "store empty" in lines and "set int Coin 4321" in lines and "set text Nickname Old%20Save" in lines, \
    "the recording does not carry the save it started from"
assert any(l.startswith("window ") for l in lines[lines.index("scene Game"):]), "F11 made no resize"
assert a["store"]["Coin"]["value"] != 0 and a["store"]["Fullscreen"]["value"] == 0, "F11 twice is no change"
bad = [k for k in ("scene", "frame", "objects", "profile", "store") if a[k] != b[k]]
if bad:
    for x, y in zip(a["objects"], b["objects"]):
        if x != y:
            print("first differing object:", x["path"])
            break
    sys.exit("the replay differs from the window in: " + ", ".join(bad))
assert a["scene"] == "Main", "the session should end in the menu, not " + a["scene"]
print(f"replayed {len(lines)} recorded lines to an equal end state ({a['frame']} frames, scene {a['scene']})")
PY
