#!/usr/bin/env bash
# Builds the libraries the browser version links, from Debian's source packages, once, into a cache
# folder: SDL2, SDL2_image (PNG through stb_image, SVG through nanosvg), FreeType and SDL2_ttf,
# SDL2_mixer (no decoders: the game synthesizes its effects), Box2D, SQLite and fmt, plus the header
# libraries (nlohmann-json, CLI11) copied from Debian's -dev packages. Each library is rebuilt only
# when its Debian version changes or its build settings below do.
#   usage: build_deps.sh PREFIX_CACHE_DIR
set -euo pipefail
cache="$1"
src="$cache/src"
prefix="$cache/prefix"
mkdir -p "$src" "$prefix/include" "$prefix/lib"
jobs="${REDAZEV_WEB_JOBS:-6}"
export NODE_PATH=/usr/share/nodejs
emflags="-O2"

# The version apt would fetch, to key the cache.
version_of() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }

# Fetches and unpacks the source package NAME into $src, echoing its folder.
fetch() {
    local name="$1" ver dir
    ver="$(version_of "$name")"
    [ -n "$ver" ] || { echo "web deps: no source package $name (is a deb-src entry missing?)" >&2; exit 1; }
    dir="$src/$name-$ver"
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir" "$dir.tmp"
        mkdir -p "$dir.tmp"
        (cd "$dir.tmp" && apt-get source -qq "$name" >/dev/null 2>&1 ||
            { echo "web deps: apt-get source $name failed" >&2; exit 1; })
        local unpacked
        unpacked="$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | sed -n 1p)"
        mv "$unpacked" "$dir"
        rm -rf "$dir.tmp"
        touch "$dir/.unpacked"
    fi
    echo "$dir"
}

# Runs BUILD (a function) for package NAME unless the stamp says this version with these settings is
# already in the prefix.
once() {
    local name="$1" settings="$2" fn="$3" ver stamp key
    ver="$(version_of "$name")"
    key="$ver $settings $(emcc --version | sed -n 1p)"  # sed reads it all: no broken pipe
    stamp="$prefix/.stamp-$name"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then return 0; fi
    echo "web deps: building $name $ver"
    local dir
    dir="$(fetch "$name")"
    "$fn" "$dir"
    echo "$key" >"$stamp"
}

cmake_lib() {
    local dir="$1"; shift
    local build="$dir/build-web"
    rm -rf "$build"
    emcmake cmake -S "$dir" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
        -DCMAKE_C_FLAGS="$emflags" -DCMAKE_CXX_FLAGS="$emflags" "$@" >"$build.log" 2>&1 ||
        { tail -30 "$build.log"; exit 1; }
    cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
    cmake --install "$build" >>"$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
}

sdl2() { cmake_lib "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF; }
freetype() {
    cmake_lib "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON
}
sdl2_image() {
    cmake_lib "$1" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_GIF=OFF \
        -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
sdl2_ttf() { cmake_lib "$1" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF; }
sdl2_mixer() {
    cmake_lib "$1" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}
box2d() {
    cmake_lib "$1" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
fmt() { cmake_lib "$1" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON; }
# SQLite's source tree makes its one-file form with its own host tools (tclsh), then emcc compiles
# that file. One thread: the browser build has none to spare.
sqlite() {
    local dir="$1" build="$1/build-host"
    rm -rf "$build" && mkdir -p "$build"
    (cd "$build" && CC=gcc ../configure --disable-tcl >/dev/null 2>&1 && make -j"$jobs" sqlite3.c >/dev/null 2>&1) ||
        { echo "web deps: cannot make sqlite3.c" >&2; exit 1; }
    emcc $emflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
        -c "$build/sqlite3.c" -o "$build/sqlite3.o"
    emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
    cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$prefix/include/"
}

once libsdl2 "threads-off" sdl2
once freetype "no-zlib-png-bz2-hb-brotli" freetype
once libsdl2-image "stb-png-svg" sdl2_image
once libsdl2-ttf "freetype-nohb" sdl2_ttf
once libsdl2-mixer "wave-only" sdl2_mixer
once box2d "lib-only" box2d
once fmtlib "lib" fmt
once sqlite3 "st-noext" sqlite

# Header libraries with their CMake package files, as Debian installs them.
copy_headers() {
    local pkg="$1"
    dpkg -L "$pkg" | while read -r f; do
        [ -f "$f" ] || continue
        case "$f" in
            /usr/include/*|/usr/share/cmake/*|/usr/lib/cmake/*|/usr/share/pkgconfig/*)
                mkdir -p "$prefix/$(dirname "${f#/usr/}")"
                cp "$f" "$prefix/${f#/usr/}" ;;
        esac
    done
}
copy_headers nlohmann-json3-dev
copy_headers libcli11-dev
echo "web deps: ready in $prefix"
