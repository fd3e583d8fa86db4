#!/usr/bin/env bash
# Formats the project's C++ sources with clang-format 14 and the committed .clang-format.
#   ./scripts/format.sh          rewrite every source that is not formatted
#   ./scripts/format.sh --check  change nothing; list the unformatted files, exit 1 if any
set -eu
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$fmt" ]; then
  echo "format: clang-format 14 is needed (apt-get install clang-format-14)"
  exit 1
fi
list_sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- 'app/*' 'platform/*' 'game/*' 'ads/*' 'promo/*' 'tests/*' 'bench/*' |
      grep -E '\.(cpp|h)$'
  else
    find app platform game ads promo tests bench -name '*.cpp' -o -name '*.h'
  fi
}
if [ "${1:-}" = --check ]; then
  bad=$(list_sources | xargs -P "$(nproc 2>/dev/null || echo 2)" -I{} sh -c \
    '"$0" --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' "$fmt" {} | sort)
  if [ -n "$bad" ]; then
    echo "format: these files are not formatted (./scripts/format.sh fixes them):"
    echo "$bad" | sed 's/^/  /'
    exit 1
  fi
  echo "format: every source is formatted"
else
  list_sources | xargs -P "$(nproc 2>/dev/null || echo 2)" -n 20 "$fmt" -i
fi
