#!/usr/bin/env bash
# Builds the release and packs it as a .deb into build/deb (lintian checks it when installed).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/deps.sh dpkg-dev lintian
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target redazev redazev_desktop_files
cpack --config build/release/CPackConfig.cmake -B build/deb
deb="$(ls build/deb/redazev_*.deb)"
if command -v lintian >/dev/null; then lintian --tag-display-limit 0 "$deb"; fi
echo "$deb"
