#!/usr/bin/env bash
# The game as a web page: installs what is missing, builds it with Emscripten into build/web (its
# folder site/ is the page) and serves that folder on 127.0.0.1, printing the address to open.
#   scripts/web.sh                        build and serve on port 8080 (PORT=8123 scripts/web.sh for another)
#   scripts/web.sh --build-only           build only (the benchmarks do this)
#   scripts/web.sh --build-dir DIR ...    build in DIR instead (the tests give their preset's build folder)
# Analytics stays off unless the page is built with SNUG_WEB_ANALYTICS_ENDPOINT set.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
build=build/web
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --build-dir)
      if [ $# -lt 2 ]; then echo "web.sh: --build-dir needs a folder" >&2; exit 2; fi
      build=$2; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

if [ "${SNUG_SKIP_DEPS:-0}" != 1 ]; then
  scripts/install-deps.sh
fi
# Debian's Emscripten runs its JavaScript tools on node and finds their modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Configured every time, so an endpoint given once does not stay in the cache for later builds.
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSNUG_WEB_ANALYTICS_ENDPOINT="${SNUG_WEB_ANALYTICS_ENDPOINT:-}" >/dev/null
# At most eight compile jobs: the machine is often shared.
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
cmake --build "$build" -j "${SNUG_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}}"

if [ "$build_only" = 1 ]; then
  exit 0
fi
exec node apps/web/serve.mjs "$build/site" "${PORT:-8080}"
