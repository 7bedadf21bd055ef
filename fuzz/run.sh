#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time on its seed corpus, two at a time.
# usage: fuzz/run.sh <build folder> <seconds per target>
set -euo pipefail
build=$1
seconds=$2
corpus="$build/fuzzing/corpus"
logs="$build/fuzzing/logs"
rm -rf "$corpus" "$logs"
mkdir -p "$logs"
"$build/make_fuzz_seeds" "$corpus"

run_one() {
    local target=$1 folder="$corpus/${1#fuzz_}"
    mkdir -p "$folder"
    if "$build/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
        -print_final_stats=0 "$folder" >"$logs/$target.log" 2>&1; then
        echo "$target: clean"
    else
        echo "$target: FAILED"
        tail -n 60 "$logs/$target.log"
        return 1
    fi
}
export -f run_one
export build corpus logs seconds
find "$build" -maxdepth 1 -type f -executable -name 'fuzz_*' -printf '%f\n' | sort |
    xargs -P 2 -I{} bash -c 'run_one {}'
