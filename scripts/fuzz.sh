#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60) each: builds the `fuzz` preset (clang
# 14 with the address and undefined-behaviour sanitizers), seeds each target's corpus
# from the shipped content, the test fixtures and tests/fuzz/regressions/<target>/, and
# stops at the first crash (its input is saved as build/fuzz/crash-*; add it to the
# target's regressions folder once fixed). Extra arguments go to every fuzzer.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
if ! command -v clang++-14 >/dev/null || [ ! -e /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a ]; then
  echo "fuzz: clang-14 and libfuzzer-14-dev are needed (apt-get install clang-14 libfuzzer-14-dev)"
  exit 1
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

seeds() {  # target -> the files its corpus starts from
  case "$1" in
    json) find content tests/fixtures tests/scenarios tests/ads/fixtures -name '*.json' ;;
    xml) find tests/fixtures -name '*.xml' ;;
    ad_sequences) find tests/ads/fixtures/remote content/config -type f ;;
    scene) find content/scenes content/prefabs tests/fixtures/scenes -name '*.json' ;;
    storage) : ;;
    script) find content/solutions tests/scenarios -name '*.json' ;;
  esac
}
max_len() {  # big enough for the largest scene and the deepest nesting seeds
  case "$1" in
    json | scene) echo 524288 ;;
    xml) echo 262144 ;;
    *) echo 131072 ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
for target in json xml ad_sequences scene storage script; do
  corpus=build/fuzz/corpus/$target
  seed=build/fuzz/seeds/$target
  mkdir -p "$corpus" "$seed"
  seeds "$target" | while read -r f; do cp "$f" "$seed/$(echo "$f" | tr / _)"; done
  cp tests/fuzz/regressions/$target/* "$seed/" 2>/dev/null || true
  log=build/fuzz/$target.log
  echo "fuzz: $target for ${seconds}s"
  if ! build/fuzz/tests/fuzz/fuzz_$target -max_total_time="$seconds" -max_len="$(max_len $target)" \
      -timeout=20 -rss_limit_mb=2560 -artifact_prefix=build/fuzz/crash-$target- \
      -print_final_stats=1 "$@" "$corpus" "$seed" > "$log" 2>&1; then
    echo "fuzz: $target FAILED (see $log)"
    grep -E "ERROR|SUMMARY|runtime error" "$log" | head -5
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$log" | tr '\n' ' '
    grep -oE "cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+" "$log" | tail -1
  fi
done
exit $status
