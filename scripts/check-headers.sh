#!/bin/sh
# Compiles every engine header on its own (each as the only include of a translation
# unit), so a header that leans on another being included first is found. Prints the
# first errors of each header that does not compile alone; exits 1 if any. A header
# whose opening comment says it is "not for direct use" is a part of another one
# (ReflectionImpl.h of Reflection.h) and is skipped.
# Usage: scripts/check-headers.sh [folder ...]   (default: platform)
set -u
cd "$(dirname "$0")/.." || exit 2
CXX=${CXX:-c++}
JOBS=${JOBS:-4}
folders=${*:-platform}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
find $folders -name '*.h' | sort | while read -r h; do
  head -5 "$h" | grep -q "not for direct use" || echo "$h"
done | xargs -P "$JOBS" -I{} sh -c '
  tu="$2/$(echo "$1" | tr / _).cpp"
  printf "#include \"%s\"\n" "$1" > "$tu"
  if ! "$3" -std=c++20 -Wall -Wextra -fsyntax-only -I. -isystem /usr/include/bullet \
      -isystem /usr/include/SDL2 "$tu" > "$tu.log" 2>&1; then
    echo "$1: does not compile on its own"
    grep -m 3 "error" "$tu.log" | sed "s/^/    /"
    touch "$2/failed"
  fi' _ {} "$out" "$CXX"
[ ! -e "$out/failed" ]
