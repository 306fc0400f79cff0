#!/usr/bin/env bash
# Builds the browser version of the game into build/web/site (index.html, index.js, index.wasm and
# index.data) from Debian packages only: emscripten compiles the game and the libraries it links, which
# come from Debian's source packages and are built once into a cache folder.
#   bash tools/web.sh            build
#   bash tools/web.sh --serve    build, then serve the page on 127.0.0.1 (PORT, default 8080;
#                                BIND=0.0.0.0 to reach it from a phone on the same network)
# REDAZEV_WEB_DEPS sets the cache folder (default ~/.cache/redazev-web); REDAZEV_WEB_JOBS the build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
for a in "$@"; do
    case "$a" in
        --serve) serve=1 ;;
        -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "tools/web.sh: unknown option $a" >&2; exit 2 ;;
    esac
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export NODE_PATH=/usr/share/nodejs   # where emscripten finds Debian's acorn and its kin
deps="${REDAZEV_WEB_DEPS:-$HOME/.cache/redazev-web}"
jobs="${REDAZEV_WEB_JOBS:-6}"

# Source packages come from a deb-src entry for the suite the machine already uses.
ensure_deb_src() {
    if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
    local suite
    suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    echo "web: adding a deb-src entry for $suite"
    $sudo tee /etc/apt/sources.list.d/redazev-web-src.sources >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    $sudo apt-get update -qq
}

pkgs=(emscripten cmake make python3 dpkg-dev tcl gcc nlohmann-json3-dev libcli11-dev fonts-dejavu-core fonts-wqy-microhei
      iso-flags-png-320x240 chromium)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
ensure_deb_src
# A source package whose version the lists do not know yet (lists older than the deb-src entry).
apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' || $sudo apt-get update -qq

REDAZEV_WEB_JOBS="$jobs" bash tools/web/build_deps.sh "$deps"

mkdir -p build
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$deps/prefix" \
    -DCMAKE_FIND_ROOT_PATH="$deps/prefix" -DBUILD_TESTING=OFF >build/web.configure.log 2>&1 ||
    { tail -30 build/web.configure.log; exit 1; }
cmake --build build/web -j"$jobs"
site=build/web/site
echo "web: page in $site ($(du -sh "$site" | cut -f1))"

if [ "$serve" = 1 ]; then
    port="${PORT:-8080}"
    bind="${BIND:-127.0.0.1}"   # BIND=0.0.0.0 lets a phone on the same network in
    echo "web: serving on http://$bind:$port/ (Ctrl+C stops)"
    exec python3 -m http.server "$port" --bind "$bind" --directory "$site"
fi
