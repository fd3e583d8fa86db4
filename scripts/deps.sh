#!/usr/bin/env bash
# Installs the Debian 12 packages Worksite builds and runs with. As root it runs
# apt-get itself; otherwise it prints the one apt-get line to run and stops.
# Sourced by run.sh and test.sh.
WORKSITE_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libbullet-dev libbullet-extras-dev libopenal-dev libopenal1
  libglm-dev libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libtweeny-dev
  libgl1-mesa-dri libegl1 libgles2 sox
  clang-14 libfuzzer-14-dev clang-format-14 strace python3
)

worksite_install_deps() {
  local missing=()
  for p in "${WORKSITE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || {
      echo "apt-get failed"; return 1; }
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    return 1
  fi
}

# Configures and builds the Release tree (build/release) with every core available.
worksite_build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake --preset release >/dev/null || return 1
  cmake --build --preset release -j "$jobs"
}
