#!/usr/bin/env bash
# Builds the Debian package with debhelper (dpkg-buildpackage, so the toolchain's flags and hardening
# apply) from a copy of the sources in build/deb, then checks it with lintian down to the info level:
# any tag that debian/ does not explain fails the build. Prints the .deb's path.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/deps.sh dpkg-dev debhelper lintian fakeroot
out="build/deb"
rm -rf "$out"
mkdir -p "$out/src"
# The sources as they stand, without the build trees; the package's own results land in build/deb.
tar --exclude=./build --exclude=./.git --exclude=./obj-\* -cf - . | tar -xf - -C "$out/src"
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6
# Debhelper gives the build a home of its own; the compiler cache stays the user's.
if command -v ccache >/dev/null; then export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"; fi
if ! (cd "$out/src" && dpkg-buildpackage -b -us -uc -j"$jobs") >"$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log"
    echo "make_deb.sh: the package did not build (the whole log: $out/build.log)" >&2
    exit 1
fi
deb="$(ls "$out"/redazev_*.deb)"
lintian --display-info --fail-on info --tag-display-limit 0 "$deb"
echo "$deb"
