#!/usr/bin/env bash
# Play Snugtail in a desktop window: installs what is missing, builds the release preset, opens the game.
# Arguments go to the game (try --help). Analytics stays off unless SNUGTAIL_ANALYTICS_ENDPOINT is set.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

headless_hint() {
  cat >&2 <<HINT
snugtail: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open.
The headless runner plays the game without one and writes screenshots:

  cmake --build --preset release --target snugtail_headless
  build/release/apps/headless/snugtail_headless --out shots apps/headless/tours/front.tour

Then look at shots/*.png. A window under a virtual display also works:

  xvfb-run -a build/release/apps/desktop/snugtail --frames 120 --screenshot window.png
HINT
}

scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target snugtail snugtail_headless

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  headless_hint
  exit 1
fi

exec "$root/build/release/apps/desktop/snugtail" "$@"
