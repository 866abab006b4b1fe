#!/usr/bin/env bash
# Installs the Debian packages that are missing: with --play only what building and playing need
# (scripts/packages-play.txt), else also what the tests need (scripts/packages-test.txt) and the page
# tests' npm packages. The two lists are the one place the packages are named.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

lists=("$here/packages-play.txt")
full=1
if [ "${1:-}" = "--play" ]; then
  full=0
elif [ -n "${1:-}" ]; then
  echo "usage: $0 [--play]" >&2
  exit 2
fi
if [ "$full" -eq 1 ]; then
  lists+=("$here/packages-test.txt")
fi

packages=()
for list in "${lists[@]}"; do
  while read -r line; do
    line="${line%%#*}"
    for word in $line; do
      packages+=("$word")
    done
  done < "$list"
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# npm may come with a node of another packager; Debian's npm is only added where there is none.
if [ "$full" -eq 1 ] && ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$full" -eq 1 ]; then
  # The page's tests drive Chromium with playwright-core, pinned by its lock file.
  web_tests="$here/../tests/web"
  if [ ! -f "$web_tests/node_modules/.package-lock.json" ] ||
     ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.snug-lock"; then
    (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.snug-lock)
  fi
fi
