#!/usr/bin/env bash
# Play Snugtail in a desktop window: installs what building and playing need (not the test
# toolchain), builds the play preset (the release build without tests and benchmarks), opens the game.
# Arguments go to the game (try --help). Analytics stays off unless SNUGTAIL_ANALYTICS_ENDPOINT is set.
# Without a display it builds the headless runner instead and prints the command that plays a tour.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "snugtail: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open." >&2
  echo "snugtail: building the headless runner, which plays the game without one and writes screenshots." >&2
  scripts/install-deps.sh --play
  cmake --preset play
  cmake --build --preset play --target snugtail_headless snugtail_tours
  cat >&2 <<HINT

Play a tour with it (snugtail_headless --tours lists them), then look at shots/*.png:

  build/play/apps/headless/snugtail_headless --out shots front
HINT
  exit 1
fi

scripts/install-deps.sh --play
cmake --preset play
cmake --build --preset play --target snugtail

exec "$root/build/play/apps/desktop/snugtail" "$@"
