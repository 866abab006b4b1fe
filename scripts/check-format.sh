#!/usr/bin/env bash
# Checks that every tracked C++ file is as clang-format (.clang-format at the root) lays it out.
# Lists the files that are not and exits non-zero; `clang-format -i FILE` fixes one.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "no $clang_format here (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.hpp' '*.h' '*.cc' '*.c')
else
  mapfile -d '' files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' -o -name '*.c' \) -print0)
fi
bad="$({ printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$clang_format" --dry-run --Werror 2>&1 || true; } |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)"
if [ -n "$bad" ]; then
  echo "not formatted (clang-format -i each):"
  echo "$bad"
  exit 1
fi
echo "${#files[@]} files formatted"
