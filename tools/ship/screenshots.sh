#!/usr/bin/env bash
# Renews the README's screenshots under Xvfb: the main menu, a battle and the open map. With OUTDIR it
# also takes every window of the menu at 1024x768, 1280x720, 2340x1080 and 720x1280 into OUTDIR
# (NAME-WxH.png), to look at each for anything cut or off the screen.
# Usage: tools/ship/screenshots.sh [BINARY] [OUTDIR]   (writes docs/screenshots/*.png)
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

[ $# -ge 2 ] || exit 0
all="$2"
mkdir -p "$all"
# NAME SIZE SCRIPT-STEPS ARGS...: a returning player's menu with one window open. The session is recorded
# to a scratch file, which keeps the fixed frame time of a headless run: the same steps give the same
# picture however busy the machine is.
window() {
    local name="$1" size="$2" steps="$3"; shift 3
    local dir="$work/$name-$size"
    mkdir -p "$dir"
    printf "$steps" > "$dir/run.txt"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 2400x1400x24" "$bin" --window "$size" --vsync off \
        --data-dir "$dir/data" --clock 2026-12-23T10:00:00 --script "$dir/run.txt" --record "$dir/session.txt" \
        --screenshot "$all/$name-$size.png" "$@" >"$dir/log.txt" 2>&1 || echo "$name-$size: exit $? ($(tail -1 "$dir/log.txt"))" >&2
    echo "$all/$name-$size.png"
}
back="--set-int TutorialStage=3 --set-int OpenedDays0=1 --set-int Coin=2450 --set-int Diamond=35"
m=Canvas/MainWindow
open="wait 6\n"
for size in 1024x768 1280x720 2340x1080 720x1280; do
    window main "$size" "${open}wait 1\nquit\n" $back &
    window shop "$size" "${open}tap $m/RightColumn/Shop\nwait 1.5\nquit\n" $back &
    window shop_coins "$size" "${open}tap $m/RightColumn/Shop\nwait 1\ntap Canvas/ShopWindow/Tabs/Tab1\nwait 1\nquit\n" $back &
    window shop_gems "$size" "${open}tap $m/RightColumn/Shop\nwait 1\ntap Canvas/ShopWindow/Tabs/Tab2\nwait 1\nquit\n" $back &
    wait
    window skin "$size" "${open}tap $m/RightColumn/Shop\nwait 1\ntap Canvas/ShopWindow/Body/Skins/Cards/Skin9\nwait 1\nquit\n" $back &
    window leaderboard "$size" "${open}tap $m/LeftColumn/Leaderboard\nwait 1.5\nquit\n" $back &
    window missions "$size" "${open}tap $m/LeftColumn/Missions\nwait 1.5\nquit\n" $back &
    window chests "$size" "${open}tap $m/LeftColumn/Chests\nwait 1.5\nquit\n" $back --set-int ChestCount0=2 &
    wait
    window calendar "$size" "${open}tap $m/LeftColumn/Calendar\nwait 1.5\nquit\n" $back &
    window video "$size" "${open}tap $m/RightColumn/TimedReward\nwait 1.5\nquit\n" $back --set-int isWaitRewarded=1 &
    window settings "$size" "${open}tap $m/Settings\nwait 1.5\nquit\n" $back &
    window controls "$size" "${open}tap $m/Settings\nwait 1\ntap Canvas/SettingWindow/Panel/Controls\nwait 1\nquit\n" $back &
    wait
    window editor "$size" "${open}tap $m/Settings\nwait 1\ntap Canvas/SettingWindow/Panel/Profile/Edit\nwait 1.5\nquit\n" $back &
    window flags "$size" "${open}tap $m/Settings\nwait 1\ntap Canvas/SettingWindow/Panel/Profile/Edit\nwait 1\ntap Canvas/StartMainWindow/Panel/FlagButton\nwait 1.5\nquit\n" $back &
    window avatars "$size" "${open}tap $m/Settings\nwait 1\ntap Canvas/SettingWindow/Panel/Profile/Edit\nwait 1\ntap Canvas/StartMainWindow/Panel/AvatarButton\nwait 1.5\nquit\n" $back &
    window levelup "$size" "${open}wait 1\nquit\n" $back --set-int isReadyShowLevelUp=1 --set-int LevelPlayer=5 &
    wait
    window promo "$size" "${open}tap $m/Promo\nwait 1\nquit\n" $back &
    window quit "$size" "${open}key down escape\nkey up escape\nwait 1\nquit\n" $back &
    window focus "$size" "${open}key down tab\nkey up tab\nwait 0.5\nquit\n" $back &
    window loading "$size" "wait 4\nquit\n" &
    wait
    window welcome "$size" "wait 8\nquit\n" &
    window play "$size" "${open}tap $m/Play\nwait 1.2\nquit\n" $back &
    wait
done
