#!/usr/bin/env bash
# The game as a web page: installs what is missing, builds it with Emscripten into build/web/site and
# serves that folder on 127.0.0.1, printing the address to open.
#   scripts/web.sh                 build and serve on port 8080 (PORT=8123 scripts/web.sh for another)
#   scripts/web.sh --build-only    build only (the tests and benchmarks do this)
# Analytics stays off unless the page is built with SNUG_WEB_ANALYTICS_ENDPOINT set.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $arg" >&2; exit 2 ;;
  esac
done

if [ "${SNUG_SKIP_DEPS:-0}" != 1 ]; then
  scripts/install-deps.sh
fi
# Debian's Emscripten runs its JavaScript tools on node and finds their modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
build=build/web
# Configured every time, so an endpoint given once does not stay in the cache for later builds.
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSNUG_WEB_ANALYTICS_ENDPOINT="${SNUG_WEB_ANALYTICS_ENDPOINT:-}" >/dev/null
# At most eight compile jobs: the machine is often shared.
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
cmake --build "$build" -j "${SNUG_JOBS:-$jobs}"

if [ "$build_only" = 1 ]; then
  exit 0
fi
exec node apps/web/serve.mjs "$build/site" "${PORT:-8080}"
