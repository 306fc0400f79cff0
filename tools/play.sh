#!/usr/bin/env bash
# One step from a fresh clone to the game window: packages, configure, build, start.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec ./build/release/redazev "$@"
