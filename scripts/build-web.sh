#!/usr/bin/env bash
# Builds the browser version of the game (WebGL 2) into build/web/:
# worksite.html, .js, .wasm and .data.
#
# The libraries with code (SDL2, Bullet, pugixml, GoogleTest) are built from Debian's
# source packages with emscripten as static libraries, once, into a cache folder outside
# the checkout, so that every clone of the tree shares them: $WORKSITE_WEB_DEPS_DIR, else
# ~/.cache/worksite/web-deps (delete it to rebuild them; it also keeps the compiler cache
# of the game's objects). Header-only libraries come from the Debian packages.
# As root the script installs the packages it needs; otherwise it names them.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
deps=${WORKSITE_WEB_DEPS_DIR:-${XDG_CACHE_HOME:-${HOME:-$root/build}/.cache}/worksite/web-deps}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

packages=(emscripten nodejs cmake ninja-build dpkg-dev libglm-dev nlohmann-json3-dev
          libcli11-dev libfmt-dev libstb-dev googletest fonts-dejavu-core ccache)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run: sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's emscripten finds its optimiser's JavaScript modules only here.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE=${EM_CACHE:-$deps/em-cache}
mkdir -p "$deps/src" "$EM_CACHE"
if [ ! -f "$EM_CACHE/sysroot/lib/wasm32-emscripten/libc.a" ] && [ -d /usr/share/emscripten/cache ]; then
  # The prebuilt system libraries, copied so that the cache is writable.
  cp -r /usr/share/emscripten/cache/. "$EM_CACHE/"
fi

# --- Source packages -----------------------------------------------------------------
fetch_source() {  # package, folder glob
  local pkg=$1
  if compgen -G "$deps/src/$2" >/dev/null; then return 0; fi
  if ! grep -rqs "^deb-src.*bookworm main\|^Types: deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    [ "$(id -u)" -eq 0 ] || { echo "Add a deb-src line for bookworm main to fetch $pkg"; exit 1; }
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' \
      > /etc/apt/sources.list.d/worksite-src.sources
    apt-get update -qq
  fi
  (cd "$deps/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
    apt-get update -qq && (cd "$deps/src" && apt-get source -qq "$pkg" >/dev/null); }
}

# --- Static libraries (each once; a stamp marks it done) --------------------------------
build_lib() {  # name, source folder, cmake options...
  local name=$1 src=$2
  shift 2
  [ -f "$deps/$name.done" ] && return 0
  echo "Building $name for the web (once)"
  local start=$SECONDS
  emcmake cmake -S "$src" -B "$deps/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" "$@" >"$deps/$name.log" 2>&1 \
    || { tail -30 "$deps/$name.log"; exit 1; }
  cmake --build "$deps/build-$name" -j "$jobs" >>"$deps/$name.log" 2>&1 \
    && cmake --install "$deps/build-$name" >>"$deps/$name.log" 2>&1 \
    || { tail -30 "$deps/$name.log"; exit 1; }
  touch "$deps/$name.done"
  echo "  $name: $((SECONDS - start)) s"
}

fetch_source libsdl2 'libsdl2-2*/'
fetch_source bullet 'bullet-3*/'
fetch_source pugixml 'pugixml-1*/'
src() { compgen -G "$deps/src/$1" | head -1; }

build_lib pugixml "$(src 'pugixml-1*/')" -DPUGIXML_BUILD_TESTS=OFF
build_lib bullet "$(src 'bullet-3*/')" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_BULLET3=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
build_lib sdl2 "$(src 'libsdl2-2*/')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_lib gtest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

# Header-only libraries from the system, seen through links (all of /usr/include
# would shadow emscripten's own C library headers).
mkdir -p "$deps/prefix/include"
for h in glm nlohmann CLI fmt; do ln -sfn "/usr/include/$h" "$deps/prefix/include/$h"; done

# --- The game --------------------------------------------------------------------------
# The game's compiled objects are cached beside the libraries (ccache),
# so that a CI run with the cache folder kept compiles only what changed. Paths are
# hashed relative to the source root, so another checkout hits the same entries.
if command -v ccache >/dev/null; then
  export EM_COMPILER_WRAPPER=ccache CCACHE_DIR=$deps/ccache CCACHE_BASEDIR=$root
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-2G}
fi
start=$SECONDS
cmake --preset web -DWORKSITE_WEB_DEPS="$deps/prefix" >/dev/null
cmake --build --preset web -j "$jobs"
echo "Web build: build/web/worksite.html ($((SECONDS - start)) s)"
