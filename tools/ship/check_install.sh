#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed game from there, headless.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
data="$(mktemp -d)"
trap 'rm -rf "$prefix" "$data"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in games/redazev share/applications/redazev.desktop share/metainfo/io.redazev.Redazev.metainfo.xml \
         share/icons/hicolor/48x48/apps/redazev.png share/icons/hicolor/256x256/apps/redazev.png \
         share/icons/hicolor/scalable/apps/redazev.svg share/man/man6/redazev.6.gz \
         share/doc/redazev/copyright share/redazev/assets/scenes/build.json; do
    [ -s "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
man_text="$(zcat "$prefix/share/man/man6/redazev.6.gz")"; grep -q 'headless' <<<"$man_text" || { echo "man page lacks the options"; exit 1; }

"$prefix/games/redazev" --headless --scene Game --set-int TutorialStage=3 --frames 30 \
    --data-dir "$data" --dump "$data/dump.json"
grep -q '"scene": *"Game"' "$data/dump.json" || { echo "installed game did not reach the match"; exit 1; }

# The installed copy reads its own assets: a scene removed from the prefix is missed there.
rm "$prefix/share/redazev/assets/scenes/Game.json"
set +e
out="$("$prefix/games/redazev" --headless --scene Game --frames 1 --data-dir "$data" 2>&1)"
code=$?
set -e
[ "$code" -eq 3 ] || { echo "expected exit 3 without the installed scene, got $code: $out"; exit 1; }
echo "$out" | grep -q "$prefix" || { echo "message does not name the installed assets: $out"; exit 1; }
echo "installed game runs from $prefix"
