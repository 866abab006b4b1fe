#!/usr/bin/env bash
# The whole test suite: installs what is missing (the play packages and the test packages), builds
# under AddressSanitizer and UndefinedBehaviorSanitizer, runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev -j "$(nproc)"
