#!/usr/bin/env bash
# scripts/play.sh without a display and with one, on stand-ins for cmake, the dependency installer and
# the game, so nothing is installed or built: with no display it says so before it builds anything,
# builds only the headless runner and prints the one command that plays without a window; with a
# display it builds the game and hands it the arguments.
set -euo pipefail
source_root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir -p "$work/tree/scripts" "$work/bin" "$work/tree/build/play/apps/desktop"
cp "$source_root/scripts/play.sh" "$work/tree/scripts/play.sh"
cat > "$work/tree/scripts/install-deps.sh" <<'STUB'
#!/usr/bin/env bash
echo "STUB install-deps $*"
STUB
cat > "$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "STUB cmake $*"
STUB
cat > "$work/tree/build/play/apps/desktop/snugtail" <<'STUB'
#!/usr/bin/env bash
echo "STUB game $*"
STUB
chmod +x "$work/tree/scripts/"*.sh "$work/bin/cmake" "$work/tree/build/play/apps/desktop/snugtail"

run() { # display, args...
  local display="$1"
  shift
  env -u WAYLAND_DISPLAY DISPLAY="$display" PATH="$work/bin:$PATH" bash "$work/tree/scripts/play.sh" "$@" \
    > "$work/out.txt" 2>&1 && status=0 || status=$?
}

# No display.
run ""
out="$(cat "$work/out.txt")"
[ "$status" -ne 0 ] || fail "no display: exit status 0"
first_build="$(grep -n 'STUB cmake' "$work/out.txt" | head -n1 | cut -d: -f1)"
said="$(grep -n 'no display' "$work/out.txt" | head -n1 | cut -d: -f1)"
[ -n "$said" ] || fail "no display: never says so"
[ -n "$said" ] && [ -n "$first_build" ] && [ "$said" -gt "$first_build" ] && fail "no display: says so only after building"
grep -q 'STUB cmake --build.*--target snugtail_headless' "$work/out.txt" || fail "no display: the runner is not built"
grep -qE 'STUB cmake --build.*--target( [a-z_]+)* snugtail( |$)' "$work/out.txt" && fail "no display: the window game is built"
grep -q 'STUB game' "$work/out.txt" && fail "no display: the window game was started"
commands="$(grep -v '^STUB' "$work/out.txt" | grep -cE '^\s+(build/|cmake |xvfb-run )' || true)"
[ "$commands" -eq 1 ] || fail "no display: $commands commands printed, not one"
grep -v '^STUB' "$work/out.txt" | grep -qE '^\s+build/play/apps/headless/snugtail_headless --out shots front$' \
  || fail "no display: the runner's command is not printed"
grep -qx 'STUB install-deps --play' "$work/out.txt" || fail "no display: installs more than the play packages"
[ "$failures" -eq 0 ] || { echo "--- output:"; echo "$out"; }

# A display: the game is built and started with the arguments.
before=$failures
run ":99" --size 800x600
[ "$status" -eq 0 ] || fail "display: exit status $status"
grep -q 'STUB cmake --build.*--target.* snugtail\b' "$work/out.txt" || fail "display: the game is not built"
grep -qx 'STUB game --size 800x600' "$work/out.txt" || fail "display: the game did not get the arguments"
grep -q 'no display' "$work/out.txt" && fail "display: says there is none"
grep -qx 'STUB install-deps --play' "$work/out.txt" || fail "display: installs more than the play packages"
[ "$failures" -eq "$before" ] || { echo "--- output:"; cat "$work/out.txt"; }

if [ "$failures" -eq 0 ]; then
  echo "play.sh: 2 passed, 0 failed"
fi
exit $((failures > 0))
