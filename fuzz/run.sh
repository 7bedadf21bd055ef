#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every fuzz target of a build for a bounded time, two at a time. Each target's corpus stays in
# the build folder from run to run: first the fixture writers' seeds and the committed regression
# inputs are merged into it, keeping only what adds coverage, then it is mutated with the target's
# dictionary. An input that crashes, hangs or leaks is kept in fuzzing/findings/<target>/; commit it
# to fuzz/regressions/<target>/ with the fix, and the tests replay it from then on.
# usage: fuzz/run.sh <build folder> <seconds per target>
set -euo pipefail
fuzz=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=$2
work="$build/fuzzing"
rm -rf "$work/seeds" "$work/logs"
mkdir -p "$work/logs" "$work/corpus" "$work/findings"
"$build/make_fuzz_seeds" "$work/seeds"

# The dictionary of each target's format family, if it has one, as the build lists them.
dictionary() {
    awk -v target="$1" '$1 == target { print $2 }' "$build/fuzz_dictionaries.txt"
}

run_one() {
    local target=$1 name=${1#fuzz_}
    local corpus="$work/corpus/$name" findings="$work/findings/$name" log="$work/logs/$target.log"
    local options=(-timeout=20 -rss_limit_mb=3072 -print_final_stats=0)
    local dict
    dict=$(dictionary "$name")
    if [[ -n $dict ]]; then
        options+=("-dict=$dict")
    fi
    local sources=("$corpus")
    for folder in "$work/seeds/$name" "$fuzz/regressions/$name"; do
        if [[ -d $folder ]]; then
            sources+=("$folder")
        fi
    done
    mkdir -p "$corpus" "$findings"
    rm -rf "$corpus.merged"
    mkdir "$corpus.merged"
    if "$build/$target" -merge=1 "${options[@]}" "$corpus.merged" "${sources[@]}" >"$log" 2>&1 &&
        rm -rf "$corpus" && mv "$corpus.merged" "$corpus" &&
        "$build/$target" -max_total_time="$seconds" "${options[@]}" -artifact_prefix="$findings/" \
            "$corpus" >>"$log" 2>&1; then
        echo "$target: clean ($(find "$corpus" -type f | wc -l) inputs in its corpus)"
    else
        echo "$target: FAILED; the input is kept in $findings"
        tail -n 60 "$log"
        return 1
    fi
}
export -f run_one dictionary
export build work fuzz seconds
# Every fuzz_* program of the build but the replay test.
find "$build" -maxdepth 1 -type f -executable -name 'fuzz_*' ! -name '*_tests' -printf '%f\n' | sort |
    xargs -P 2 -I{} bash -c 'run_one {}'
