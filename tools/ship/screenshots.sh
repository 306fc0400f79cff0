#!/usr/bin/env bash
# Renews the README's screenshots under Xvfb: the main menu, a battle and the open map.
# Usage: tools/ship/screenshots.sh [BINARY]   (writes docs/screenshots/*.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="${1:-build/release/redazev}"
out=docs/screenshots
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shot() {  # NAME ARGS...
    local name="$1"; shift
    rm -rf "$work/data"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1400x800x24" "$bin" --window 1280x720 \
        --data-dir "$work/data" --clock 2026-12-23T10:00:00 --screenshot "$out/$name.png" "$@" >/dev/null 2>&1
    echo "$out/$name.png"
}
# A returning player's menu: guided match done, a few coins earned.
printf 'wait 6.5\ntap Canvas/CalendarWindow/Panel/Close\nwait 1.5\nquit\n' > "$work/menu.txt"
shot menu --scene Main --set-int TutorialStage=3 --set-int Coin=2450 --set-int Diamond=35 \
    --set-int LevelPlayer=4 --set-text Nickname=Rivka --script "$work/menu.txt"
# The pilot fights its way through a match.
shot battle --scene Game --set-int TutorialStage=3 --autoplay --seed 11 --seconds 40
printf 'frames 240\ntap Navigator/MiniMap/Open\nframes 120\nquit\n' > "$work/map.txt"
shot map --scene Game --set-int TutorialStage=3 --seed 11 --script "$work/map.txt"
