#!/usr/bin/env bash
# Screenshots under Xvfb.
#   tools/ship/screenshots.sh [BINARY]            renews the README's: the main menu, a window open at
#                                                 4:3, a battle and the open map (docs/screenshots/*.png)
#   tools/ship/screenshots.sh --all OUTDIR [BINARY]   every menu screen a player reads at a glance, at
#                                                 1280x720, 2340x1080 and 1024x768: the menu (also in
#                                                 Chinese), the skins tab, the gem prices, the avatar
#                                                 grid, the settings, the timed reward's video and the
#                                                 first visit's welcome (OUTDIR/NAME-WxH.png)
set -euo pipefail
all=""
if [ "${1:-}" = "--all" ]; then
    all="$(realpath -m "${2:?usage: $0 --all OUTDIR [BINARY]}")"
    shift 2
fi
cd "$(dirname "$0")/../.."
bin="$(realpath "${1:-build/release/redazev}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# FILE SIZE ARGS...: one shot in its own store. A recorded run keeps a fixed frame time, so the
# scripts' waits see the same frames however busy the machine is.
shot() {
    local file="$1" size="$2"; shift 2
    local dir="$work/$(basename "$file" .png)"
    local log="$dir.log"
    [ -n "$all" ] && log="${file%.png}.log"  # beside the shots; the README's get none
    rm -rf "$dir"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 2400x1200x24" "$bin" --window "$size" \
        --data-dir "$dir" --clock 2026-12-23T10:00:00 --record "$dir.rec" --screenshot "$file" "$@" >"$log" 2>&1 ||
        echo "$file: the game exited with $?" >&2
    echo "$file"
}
# A returning player: guided match done, a few coins earned, two skins owned and the pirate worn.
returning=(--scene Main --set-int TutorialStage=3 --set-int Coin=2450 --set-int Diamond=6 --set-int LevelPlayer=6
           --set-text Nickname=Rivka --set-int isOpenedSkins0=1 --set-int isOpenedSkins2=1 --set-int SelectedSkin=2)
close_calendar='wait 6.5\ntap Canvas/CalendarWindow/Panel/Close\nwait 1.5\n'
printf "${close_calendar}quit\n" > "$work/menu.txt"
printf "${close_calendar}tap Canvas/MainWindow/RightColumn/Shop\nwait 1\nquit\n" > "$work/shop.txt"
printf "${close_calendar}tap Canvas/MainWindow/RightColumn/Shop\nwait 1\ntap Canvas/ShopWindow/Tabs/Tab1\nwait 0.5\ntap Canvas/ShopWindow/Body/Coins/Packs/Pack3/Buy\nwait 0.3\nquit\n" > "$work/prices.txt"
printf "${close_calendar}tap Canvas/MainWindow/Profile\nwait 1\ntap Canvas/StartMainWindow/Panel/AvatarButton\nwait 1\nquit\n" > "$work/avatars.txt"
printf "${close_calendar}tap Canvas/MainWindow/Settings\nwait 1\nquit\n" > "$work/settings.txt"
printf "${close_calendar}tap Canvas/MainWindow/RightColumn/TimedReward\nwait 1\ntap Canvas/RewardedVideoWindow/Panel/Watch\nwait 2.5\nquit\n" > "$work/video.txt"

if [ -z "$all" ]; then
    out=docs/screenshots
    mkdir -p "$out"
    shot "$out/menu.png" 1280x720 "${returning[@]}" --script "$work/menu.txt"
    shot "$out/window-4x3.png" 1024x768 "${returning[@]}" --script "$work/shop.txt"
    # The pilot fights its way through a match.
    shot "$out/battle.png" 1280x720 --scene Game --set-int TutorialStage=3 --autoplay --seed 11 --seconds 40
    # The map open with a route to the far side of the island.
    printf 'frames 240\ntap Navigator/MiniMap/Open\nframes 60\ntouch down 1 0.3 0.2\ntouch up 1 0.3 0.2\nframes 60\nquit\n' > "$work/map.txt"
    shot "$out/map.png" 1280x720 --scene Game --set-int TutorialStage=3 --seed 11 --script "$work/map.txt"
    exit 0
fi

mkdir -p "$all"
for size in 1280x720 2340x1080 1024x768; do
    shot "$all/menu-$size.png" "$size" "${returning[@]}" --script "$work/menu.txt" &
    shot "$all/menu-zh-$size.png" "$size" "${returning[@]}" --set-text Language=zh --script "$work/menu.txt" &
    shot "$all/shop-$size.png" "$size" "${returning[@]}" --script "$work/shop.txt" &
    shot "$all/prices-$size.png" "$size" "${returning[@]}" --script "$work/prices.txt" &
    wait
    shot "$all/avatars-$size.png" "$size" "${returning[@]}" --script "$work/avatars.txt" &
    shot "$all/settings-$size.png" "$size" "${returning[@]}" --script "$work/settings.txt" &
    shot "$all/video-$size.png" "$size" "${returning[@]}" --script "$work/video.txt" &
    # A first visit: the welcome box over the main page.
    shot "$all/welcome-$size.png" "$size" --scene Main --seconds 9 &
    wait
done
