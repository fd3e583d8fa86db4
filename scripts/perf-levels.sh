#!/usr/bin/env bash
# What each level costs to draw: runs every level's solution (content/solutions/level*.json)
# offscreen at 1280 x 720 on two cores with `worksite --frame-stats`, one level after the
# other, and prints one table: level, frame-time percentiles in real time (whole run, menus
# included), draw calls per frame, and whether the solution's expectations held.
#
#   scripts/perf-levels.sh              # every level with a solution
#   scripts/perf-levels.sh 1 6 14       # just these levels
#
# Environment: WORKSITE (the binary; default build/release/app/worksite, built by
# scripts/run.sh or cmake --build --preset release), CORES (taskset list; default 0,1),
# KEEP (a folder to keep each run's output in).
set -u
cd "$(dirname "$0")/.."
bin=${WORKSITE:-build/release/app/worksite}
cores=${CORES:-0,1}
if [ ! -x "$bin" ]; then
  echo "perf-levels: no $bin; build first (cmake --build --preset release)" >&2
  exit 2
fi
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

files=()
if [ $# -gt 0 ]; then
  for n in "$@"; do files+=("content/solutions/$(printf 'level%02d' "$((10#$n))").json"); done
else
  for f in content/solutions/level*.json; do files+=("$f"); done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -n "${KEEP:-}" ] && mkdir -p "$KEEP"
status=0
printf '%-7s %9s %9s %9s %11s  %s\n' level "p50 ms" "p95 ms" "p99 ms" "draw calls" solution
for f in "${files[@]}"; do
  name=$(basename "$f" .json)
  if [ ! -f "$f" ]; then
    printf '%-7s %9s %9s %9s %11s  %s\n' "${name#level}" - - - - "no solution"
    continue
  fi
  out="$work/$name.out"
  taskset -c "$cores" "$bin" --offscreen --width 1280 --height 720 --frame-stats \
    --script "$f" --data-dir "$work/$name.data" >"$out" 2>"$work/$name.err"
  rc=$?
  [ -n "${KEEP:-}" ] && cp "$out" "$work/$name.err" "$KEEP/"
  # "frame stats: N frames, real time per frame p50 A ms, p95 B ms, p99 C ms, max D ms ..."
  # "frame stats: per frame E draw calls (max F), ..."
  read -r p50 p95 p99 < <(sed -n 's/^frame stats: .* p50 \([0-9.]*\) ms, p95 \([0-9.]*\) ms, p99 \([0-9.]*\) ms.*/\1 \2 \3/p' "$out")
  calls=$(sed -n 's/^frame stats: per frame \([0-9.]*\) draw calls.*/\1/p' "$out")
  result="held"
  if [ "$rc" -ne 0 ]; then
    result="FAILED (exit $rc)"
    status=1
  fi
  printf '%-7s %9s %9s %9s %11s  %s\n' "${name#level}" "${p50:--}" "${p95:--}" "${p99:--}" "${calls:--}" "$result"
done
exit $status
