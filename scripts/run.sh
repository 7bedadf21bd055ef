#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds Quarnel and runs it with the given parameters:
#   scripts/run.sh photo.bmp photo.jpg   converts without a window
#   scripts/run.sh                       opens the main window
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" >&2
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUARNEL_TESTS=OFF >/dev/null
cmake --build "$root/build/release" >&2
exec "$root/build/release/bin/quarnel" "$@"
