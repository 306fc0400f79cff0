#!/usr/bin/env bash
# Nine fixed runs of the game, each writing its end state as a dump: three island matches under the pilot,
# the guided match, the first launch through the tutorial and the tour, two days of menu windows (missions,
# chests, calendar, timed video, a match between), the firing range and the engine showcase.
# A change that only moves code around leaves every dump byte for byte the same:
#   tools/ship/reference_dumps.sh build/release/redazev /tmp/before   (on the old commit)
#   tools/ship/reference_dumps.sh build/release/redazev /tmp/after    (on the new one)
#   diff -r /tmp/before /tmp/after
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$(realpath "${1:?usage: reference_dumps.sh BINARY OUTDIR}")"
out="$(realpath -m "${2:?usage: reference_dumps.sh BINARY OUTDIR}")"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

clock=2026-03-02T10:00:00
run() {  # NAME ARGS...: one run on a store of its own
    local name=$1
    shift
    mkdir -p "$work/$name"
    "$bin" --headless --data-dir "$work/$name" --clock "$clock" --dump "$out/$name.json" "$@" >"$out/$name.out" 2>&1 ||
        { echo "$name failed with code $?; see $out/$name.out" >&2; exit 1; }
}

for seed in 1 2 3; do
    run "game-seed$seed" --scene Game --seed "$seed" --autoplay --frames 4800 --set-int TutorialStage=3
done
run tutorial --scene Tutorial --seed 5 --autoplay --frames 6000

sed "s|@DIR@|$work/first-launch-steps|" "$here/tests/data/first_launch_to_battle.txt" >"$work/first_launch.txt"
mkdir -p "$work/first-launch-steps"
run first-launch --seed 7 --script "$work/first_launch.txt" --autoplay

goals=(5 15 45 5 1 100 1 1 5 5 5 5 3 5)
sets=(--set-int TutorialStage=3)
for m in "${!goals[@]}"; do sets+=(--set-int "MissionValue$m=${goals[$m]}"); done
run menu-day0 --seed 11 --script "$here/tests/progression/days/day0.txt" "${sets[@]}"
# The second day continues the first day's store.
cp -r "$work/menu-day0" "$work/menu-day1"
clock=2026-03-03T10:00:00 run menu-day1 --seed 11 --script "$here/tests/progression/days/day1.txt" --autoplay

run range --scene PlayerRange --seed 3 --autoplay --frames 1800
run sandbox --scene Sandbox --seed 3 --frames 900
echo "nine dumps in $out"
