#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package and its debug-symbols package in build/package the way Debian builds its
# own: installed under /usr, optimised, with debug information. Prints the package's path, then
# that of its debug symbols.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/package

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX=/usr -DQUARNEL_TESTS=OFF >/dev/null
cmake --build "$build" >&2
rm -f "$build"/*.deb "$build"/*.ddeb
(cd "$build" && cpack -G DEB >/dev/null)
printf "%s\n" "$build"/*.deb "$build"/*.ddeb
