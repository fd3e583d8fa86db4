#!/usr/bin/env bash
# Runs the game: installs missing packages, builds, and starts `worksite` (a window
# when a display is present; otherwise the headless runner on the Demo scene, which
# prints what happened). Extra arguments go to `worksite`.
set -eu
cd "$(dirname "$0")/.."
. scripts/deps.sh
worksite_install_deps
worksite_build
if [ $# -gt 0 ]; then
  exec build/release/app/worksite "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/worksite
else
  exec build/release/app/worksite --headless --scene Demo --seconds 5
fi
