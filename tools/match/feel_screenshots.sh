#!/usr/bin/env bash
# Screenshots of the match as a player sees it, at four window shapes, under Xvfb:
#   battle (bots close to the fighter), jump (the fighter in the air), map (the full map open with a
#   route), house (inside a house), closing (the zone's warning over the fighter's own area), closed
#   (standing in a closed area), loss (the game over of a loss), win (the winner after the match),
#   guided (the guided match's first pointer hints and message), guided_kit (the med kit that appears
#   in the house as the bat is taken, with the bat's message; also in Chinese), and the match's windows: settings
#   (paused), controls (its help), focus (the settings with the keyboard's focus ring).
# Usage: tools/match/feel_screenshots.sh OUTDIR [BINARY]   (writes OUTDIR/NAME-WxH.png and a log per shot)
#
# Every shot records its session to a scratch file: a recorded window run keeps the fixed frame time of
# a headless run, so the same seed gives the same match and the same picture on every machine.
set -euo pipefail
out="${1:?usage: $0 OUTDIR [BINARY]}"
cd "$(dirname "$0")/../.."
bin="$(realpath "${2:-build/release/redazev}")"
mkdir -p "$out"
out="$(realpath "$out")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sizes=(1280x720 2340x1080 1024x768 720x1280)

# NAME SIZE ARGS...: one shot in its own store.
shot() {
    local name="$1" size="$2"; shift 2
    local dir="$work/$name-$size"
    mkdir -p "$dir"
    if SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 2400x1200x24" "$bin" --window "$size" --vsync off \
        --data-dir "$dir/data" --clock 2026-12-23T10:00:00 --set-int TutorialStage=3 --record "$dir/session.txt" \
        --screenshot "$out/$name-$size.png" "$@" >"$out/$name-$size.log" 2>&1; then
        echo "$out/$name-$size.png"
    else
        echo "$name-$size: the game exited with $? (see $out/$name-$size.log)" >&2
    fi
}

# The fighter jumps from the ground where the match starts and is seen near the top of the jump.
printf 'frames 90\nkey down space\nframes 2\nkey up space\nframes 20\nquit\n' > "$work/jump.txt"
# The full map opens from the mini map, and a tap on the map's far side sets a route to it.
printf 'frames 120\ntap Navigator/MiniMap/Open\nframes 40\ntouch down 1 0.3 0.3\ntouch up 1 0.3 0.3\nframes 30\nquit\n' \
    > "$work/map.txt"
# The fighter goes to A3 and the zone is called in on it (the guided match's call, which closes A3
# among others after its 59 s warning); seen 3 s after the area closed.
printf 'frames 30\nsend GameManager Travel A3\nframes 60\nsend GameManager TutorialCloseZone x\nwait 62\nquit\n' \
    > "$work/closed.txt"
# The settings window (the back key), its controls help, and the keyboard's focus moved in it.
printf 'frames 120\nkey down escape\nkey up escape\nframes 40\nquit\n' > "$work/settings.txt"
printf 'frames 120\nkey down escape\nkey up escape\nframes 40\ntap Canvas/SettingWindow/Panel/Controls\nframes 40\nquit\n' \
    > "$work/controls.txt"
printf 'frames 120\nkey down escape\nkey up escape\nframes 40\nkey down left\nkey up left\nframes 10\nquit\n' > "$work/focus.txt"
# The guided match up to the house: the messages closed, a walk to the door, in, and on to the bat;
# seen as the bat's message stands and the med kit has just appeared.
{
    printf 'frames 90\n'
    for i in 1 2 3; do printf 'key down return\nkey up return\nframes %s\n' "$([ $i = 3 ] && echo 20 || echo 30)"; done
    printf 'key down d\nframes 40\nkey up d\nframes 30\nkey down return\nkey up return\nframes 10\n'
    printf 'key down d\nframes 30\nkey up d\nframes 10\nkey down t\nkey up t\nframes 60\n'
    printf 'key down d\nframes 30\nkey up d\nframes 10\nframes 20\nquit\n'
} > "$work/guided_kit.txt"
# The same call seen 20 s into its warning, with the fighter still in A3.
printf 'frames 30\nsend GameManager Travel A3\nframes 60\nsend GameManager TutorialCloseZone x\nwait 20\nquit\n' \
    > "$work/closing.txt"

for size in "${sizes[@]}"; do
    # The pilot meets two bots in D3 about 14 s in (seed 11); it is inside a house in C1 18 s in (seed
    # 12); it is killed between 80 and 90 s in (seed 9) and the game over shows.
    shot battle "$size" --scene Game --seed 11 --autoplay --frames 900 &
    shot jump "$size" --scene Game --seed 11 --script "$work/jump.txt" &
    shot map "$size" --scene Game --seed 11 --script "$work/map.txt" &
    wait
    shot house "$size" --scene Game --seed 12 --autoplay --frames 1080 &
    shot loss "$size" --scene Game --seed 9 --autoplay --frames 5400 &
    shot closed "$size" --scene Game --seed 4 --script "$work/closed.txt" &
    wait
    shot closing "$size" --scene Game --seed 4 --script "$work/closing.txt" &
    # The pilot is the last one standing with seed 4; seen well after the game over opened.
    shot win "$size" --scene Game --seed 4 --autoplay --seconds 600 &
    shot guided "$size" --scene Tutorial --set-int TutorialStage=0 --seed 1 --seconds 6 &
    wait
    shot guided_kit "$size" --scene Tutorial --set-int TutorialStage=0 --seed 1 --script "$work/guided_kit.txt" &
    shot guided_kit-zh "$size" --scene Tutorial --set-int TutorialStage=0 --seed 1 --set-text Language=zh \
        --script "$work/guided_kit.txt" &
    wait
    shot settings "$size" --scene Game --seed 11 --script "$work/settings.txt" &
    shot controls "$size" --scene Game --seed 11 --script "$work/controls.txt" &
    shot focus "$size" --scene Game --seed 11 --script "$work/focus.txt" &
    wait
done
