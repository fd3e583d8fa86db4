#!/usr/bin/env bash
# Plays the browser build in headless Chromium (scripts/web-test/drive.mjs): builds it,
# runs the engine core's unit tests under node, serves it on loopback, plays the level-1 solution in the page, taps ACCEPT on the
# consent screen, takes screenshots of the menu and of level 1 into build/web-test/.
# Skipped, with one line, where emscripten is not installed and cannot be.
set -eu
cd "$(dirname "$0")/.."
if ! command -v emcc >/dev/null && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends emscripten >/dev/null 2>&1 || true
fi
if ! command -v emcc >/dev/null; then
  echo "test-web: skipped (emscripten is not installed: apt-get install emscripten chromium)"
  exit 0
fi
if ! command -v chromium >/dev/null && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends chromium >/dev/null
fi
start=$SECONDS
./scripts/build-web.sh
echo "test-web: build $((SECONDS - start)) s"
# The engine core's unit tests, built for the web and run under node (on the real
# file system, from the source root).
step=$SECONDS
node --no-experimental-fetch build/web/tests/core/worksite_core_tests.js --gtest_brief=1 \
  || { echo "test-web: the core unit tests failed under node"; exit 1; }
echo "test-web: core unit tests under node $((SECONDS - step)) s"
# puppeteer-core from npm, beside the driver; it drives the system's chromium.
driver=scripts/web-test
if [ ! -d "$driver/node_modules/puppeteer-core" ]; then
  (cd "$driver" && npm install --no-audit --no-fund --silent >/dev/null)
fi
mkdir -p build/web-test
CHROMIUM=$(command -v chromium) node "$driver/drive.mjs" build/web build/web-test
echo "test-web: passed ($((SECONDS - start)) s)"
