#!/usr/bin/env bash
# One step from a fresh clone to a full test run: packages, configure, build, every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
ctest --preset release
