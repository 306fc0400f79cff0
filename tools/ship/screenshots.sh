#!/usr/bin/env bash
# Screenshots under Xvfb.
#   tools/ship/screenshots.sh [BINARY]            renews the README's: the main menu, a window open at
#                                                 4:3, a battle and the open map (docs/screenshots/*.png)
#   tools/ship/screenshots.sh --all OUTDIR [BINARY]   every window and screen of the menu at 1024x768,
#                                                 1280x720, 2340x1080 and 720x1280 (OUTDIR/NAME-WxH.png),
#                                                 to look at each for anything cut, off the screen or
#                                                 hard to read: the menu (also in Chinese), every window,
#                                                 the prices, the quit question, the focus ring, the
#                                                 loading overlay, the first visit's welcome, the video's
#                                                 first moment, the tutorial's word after the level-up
#                                                 window and the not-saving strip (English and Chinese)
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
# NAME SIZE SCRIPT-STEPS ARGS...: the menu with one window open, from a script of its own.
window() {
    local name="$1" size="$2" steps="$3"; shift 3
    printf "$steps" > "$work/$name-$size.txt"
    shot "$all/$name-$size.png" "$size" --script "$work/$name-$size.txt" "$@"
}
back=(--set-int TutorialStage=3 --set-int OpenedDays0=1 --set-int Coin=2450 --set-int Diamond=35)
m=Canvas/MainWindow
open="wait 6\n"
for size in 1024x768 1280x720 2340x1080 720x1280; do
    shot "$all/menu-$size.png" "$size" "${returning[@]}" --script "$work/menu.txt" &
    shot "$all/menu-zh-$size.png" "$size" "${returning[@]}" --set-text Language=zh --script "$work/menu.txt" &
    shot "$all/skins-$size.png" "$size" "${returning[@]}" --script "$work/shop.txt" &
    shot "$all/prices-$size.png" "$size" "${returning[@]}" --script "$work/prices.txt" &
    wait
    shot "$all/avatars-$size.png" "$size" "${returning[@]}" --script "$work/avatars.txt" &
    shot "$all/video-$size.png" "$size" "${returning[@]}" --script "$work/video.txt" &
    window shop_coins "$size" "${open}tap $m/RightColumn/Shop\nwait 1\ntap Canvas/ShopWindow/Tabs/Tab1\nwait 1\nquit\n" "${back[@]}" &
    window shop_gems "$size" "${open}tap $m/RightColumn/Shop\nwait 1\ntap Canvas/ShopWindow/Tabs/Tab2\nwait 1\nquit\n" "${back[@]}" &
    wait
    window skin "$size" "${open}tap $m/RightColumn/Shop\nwait 1\ntap Canvas/ShopWindow/Body/Skins/Cards/Skin9\nwait 1\nquit\n" "${back[@]}" &
    window leaderboard "$size" "${open}tap $m/LeftColumn/Leaderboard\nwait 1.5\nquit\n" "${back[@]}" &
    window missions "$size" "${open}tap $m/LeftColumn/Missions\nwait 1.5\nquit\n" "${back[@]}" &
    window chests "$size" "${open}tap $m/LeftColumn/Chests\nwait 1.5\nquit\n" "${back[@]}" --set-int ChestCount0=2 &
    wait
    window calendar "$size" "${open}tap $m/LeftColumn/Calendar\nwait 1.5\nquit\n" "${back[@]}" &
    window settings "$size" "${open}tap $m/Settings\nwait 1.5\nquit\n" "${back[@]}" &
    window controls "$size" "${open}tap $m/Settings\nwait 1\ntap Canvas/SettingWindow/Panel/Controls\nwait 1\nquit\n" "${back[@]}" &
    window editor "$size" "${open}tap $m/Settings\nwait 1\ntap Canvas/SettingWindow/Panel/Profile/Edit\nwait 1.5\nquit\n" "${back[@]}" &
    wait
    window flags "$size" "${open}tap $m/Settings\nwait 1\ntap Canvas/SettingWindow/Panel/Profile/Edit\nwait 1\ntap Canvas/StartMainWindow/Panel/FlagButton\nwait 1.5\nquit\n" "${back[@]}" &
    window levelup "$size" "${open}wait 1\nquit\n" "${back[@]}" --set-int isReadyShowLevelUp=1 --set-int LevelPlayer=5 &
    window promo "$size" "${open}tap $m/Promo\nwait 1\nquit\n" "${back[@]}" &
    window quit "$size" "${open}key down escape\nkey up escape\nwait 1\nquit\n" "${back[@]}" &
    wait
    window focus "$size" "${open}key down tab\nkey up tab\nwait 0.5\nquit\n" "${back[@]}" &
    window loading "$size" "wait 4\nquit\n" &
    window play "$size" "${open}tap $m/Play\nwait 1.2\nquit\n" "${back[@]}" &
    # A first visit: the welcome box over the main page.
    shot "$all/welcome-$size.png" "$size" --scene Main --seconds 9 &
    wait
    printf "${close_calendar}tap Canvas/MainWindow/RightColumn/TimedReward\nwait 1\ntap Canvas/RewardedVideoWindow/Panel/Watch\nwait 0.15\nquit\n" \
        > "$work/video_start.txt"
    shot "$all/video_start-$size.png" "$size" "${returning[@]}" --script "$work/video_start.txt" &
    # Back from the guided match: the level-up window taken, then the tutorial's word on the level.
    window levelup_word "$size" "wait 11\ntap Canvas/LevelReward/LevelRewardWindow/Panel/Reward/Take\nwait 1.6\nquit\n" \
        --scene Main --set-int TutorialStage=0 --set-int Tutorial_step=1 --set-int isReadyShowLevelUp=1 --set-int LevelPlayer=2 &
    # Another copy holds the save (its lock, held here), in both languages.
    for lang in en zh; do
        lockdir="$work/lock-$lang-$size"
        mkdir -p "$lockdir"
        flock -o "$lockdir/redazev.db.lock" sleep 60 &
        holder=$!
        sleep 0.5
        SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 2400x1200x24" "$bin" --window "$size" --data-dir "$lockdir" \
            --clock 2026-12-23T10:00:00 --record "$lockdir.rec" --screenshot "$all/not_saving-$lang-$size.png" \
            --scene Main --set-int TutorialStage=3 --set-text Language=$lang --seconds 7 \
            >"$all/not_saving-$lang-$size.log" 2>&1 || echo "not_saving-$lang-$size: the game exited with $?" >&2
        kill "$holder" 2>/dev/null || true
        echo "$all/not_saving-$lang-$size.png"
    done &
    wait
done
