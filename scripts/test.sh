#!/usr/bin/env bash
# Runs every test: installs missing packages, builds the Release tree and runs CTest
# (unit tests, scenario scripts, level solutions). Extra arguments go to ctest.
set -eu
cd "$(dirname "$0")/.."
. scripts/deps.sh
worksite_install_deps
# Unformatted C++ fails the run at once (./scripts/format.sh fixes it).
./scripts/format.sh --check
worksite_build
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
ctest --preset release -j "$(nproc 2>/dev/null || echo 2)" "$@"
# Every fuzz target for 10 s over its corpus: any input that once crashed a reader is
# kept in tests/fuzz/regressions and replayed here.
./scripts/fuzz.sh 10
