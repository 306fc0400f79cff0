#!/usr/bin/env bash
# Writes every effect of assets/data/sounds.json as a WAV file (with length, peak, loudness and
# brightness printed) so designers can listen while tuning the recipes.
#   tools/render_sounds.sh [out_dir] [build_dir]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/sounds}")"
build="${2:-build/release}"
[ -x "$build/tests/redazev_tests" ] || cmake --build "$build" --target redazev_tests -j"$(nproc)"
REDAZEV_WRITE_WAV="$out" "$build/tests/redazev_tests" --gtest_filter='SoundRecipe.WriteWavsWhenAsked' |
    grep -v '^\[\|^Running\|^Note'
echo "written to $out"
