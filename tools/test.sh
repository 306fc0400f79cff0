#!/usr/bin/env bash
# One step from a fresh clone to a full test run: packages, configure, build (the desktop game and the
# browser page, whose checks run in headless Chromium), every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
REDAZEV_WEB_JOBS="${REDAZEV_WEB_JOBS:-$(nproc)}" bash tools/web.sh
ctest --preset release
