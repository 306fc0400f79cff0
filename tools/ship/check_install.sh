#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed game from there, headless; checks
# that the menu entry starts that install, the man page names its assets, and the binary keeps no
# path of the source tree.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
src="$(cd "$(dirname "$0")/../.." && pwd)"
prefix="$(mktemp -d)"
data="$(mktemp -d)"
trap 'rm -rf "$prefix" "$data"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/redazev share/applications/redazev.desktop share/metainfo/io.redazev.Redazev.metainfo.xml \
         share/icons/hicolor/48x48/apps/redazev.png share/icons/hicolor/256x256/apps/redazev.png \
         share/icons/hicolor/scalable/apps/redazev.svg share/man/man6/redazev.6.gz \
         share/doc/redazev/copyright share/redazev/assets/scenes/build.json; do
    [ -s "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
man_text="$(zcat "$prefix/share/man/man6/redazev.6.gz" | sed 's/\\-/-/g')"
grep -q 'headless' <<<"$man_text" || { echo "man page lacks the options"; exit 1; }
grep -q -- '--window.*WxH' <<<"$man_text" || { echo "man page does not say what --window takes"; exit 1; }
grep -qF "$prefix/share/redazev/assets" <<<"$man_text" || { echo "man page does not name $prefix's assets"; exit 1; }

# The menu entry starts this install's binary, wherever the prefix is.
entry="$prefix/share/applications/redazev.desktop"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[ "$exec_line" = "$prefix/bin/redazev" ] || { echo "the menu entry runs \"$exec_line\", not $prefix/bin/redazev"; exit 1; }
grep -qx "TryExec=$prefix/bin/redazev" "$entry" || { echo "the menu entry's TryExec does not resolve"; exit 1; }
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi

# The source tree's assets are compiled into no binary (a sanitized build keeps its source file names
# for its reports, so only the assets folder is looked for).
if command -v objcopy >/dev/null; then
    objcopy -O binary --only-section=.rodata "$prefix/bin/redazev" "$data/rodata"
    if grep -aqF "$src/assets" "$data/rodata"; then echo "the installed binary holds the path $src/assets"; exit 1; fi
fi

"$prefix/bin/redazev" --headless --scene Game --set-int TutorialStage=3 --frames 30 \
    --data-dir "$data" --dump "$data/dump.json"
grep -q '"scene": *"Game"' "$data/dump.json" || { echo "installed game did not reach the match"; exit 1; }

# The installed copy reads its own assets: a scene removed from the prefix is missed there.
rm "$prefix/share/redazev/assets/scenes/Game.json"
set +e
out="$("$prefix/bin/redazev" --headless --scene Game --frames 1 --data-dir "$data" 2>&1)"
code=$?
set -e
[ "$code" -eq 3 ] || { echo "expected exit 3 without the installed scene, got $code: $out"; exit 1; }
echo "$out" | grep -q "$prefix" || { echo "message does not name the installed assets: $out"; exit 1; }
echo "installed game runs from $prefix"
