#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy with the repository's configuration over each of the program's source files by
# its own name, and fails on any finding, and also when it could check nothing: without its tool,
# without the build's compilation database, or with no file to check.
#   scripts/tidy.sh BUILD_FOLDER   a build configured with -DQUARNEL_UNITY=OFF, its generated
#                                  headers made
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?the build folder}
tidy=run-clang-tidy-14
if ! command -v "$tidy" >/dev/null; then
    echo "clang-tidy: $tidy is missing" >&2
    exit 1
fi
database=$build/compile_commands.json
if [[ ! -f $database ]]; then
    echo "clang-tidy: no compilation database in $build" >&2
    exit 1
fi
mapfile -t files < <(grep -oE "\"file\": \"$root/(app|imaging|pictures|platform|ui)/[^\"]+\.cpp\"" \
    "$database" | sed -E 's/^"file": "(.*)"$/\1/' | sort -u)
if ((${#files[@]} == 0)); then
    echo "clang-tidy: the compilation database names none of the program's files" >&2
    exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$tidy" -p "$build" -quiet -j "$(nproc)" "${files[@]}" >"$log" 2>&1 || status=$?
if grep -E '(warning|error):' "$log"; then
    exit 1
fi
if ((status != 0)); then
    cat "$log" >&2
    exit "$status"
fi
echo "clang-tidy: ${#files[@]} files, nothing found"
