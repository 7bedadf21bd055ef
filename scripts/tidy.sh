#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy with the repository's configuration over the program's sources, as the quick
# stage's build compiles them (in batches), and fails on any finding.
#   scripts/tidy.sh [build folder, default build/ci]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/ci}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy-14 -p "$build" -quiet -j "$(nproc)" \
    "$build/(imaging|pictures|platform|ui)/CMakeFiles/.*/Unity/" "$root/app/" >"$log" 2>&1 || true
if grep -E '(warning|error):' "$log"; then
    exit 1
fi
echo "clang-tidy: nothing found"
