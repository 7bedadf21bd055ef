#!/usr/bin/env bash
# Sets everything up and runs the checks, in stages that also run alone:
#   scripts/test.sh            every stage, in this order
#   scripts/test.sh quick      the suite, built with g++ and warnings as errors
#   scripts/test.sh sanitize   the suite, built with clang under AddressSanitizer and
#                              UndefinedBehaviorSanitizer (plain `ctest` in build/sanitize does the same)
#   scripts/test.sh fuzz       each fuzz target of the sanitizer build: its corpus, kept in
#                              build/sanitize/fuzzing, merged with the seeds and past failures,
#                              then mutated for QUARNEL_FUZZ_SECONDS seconds each (3)
#   scripts/test.sh package    the Debian packages, built as scripts/package.sh does: lintian, the
#                              desktop files, the binaries' hardening and their debug symbols
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Window tests spend part of their time waiting on timers: twice as many as there are cores.
test_jobs=$((2 * $(nproc)))
fuzz_seconds=${QUARNEL_FUZZ_SECONDS:-3}
stages=("$@")
((${#stages[@]} > 0)) || stages=(quick sanitize fuzz package)

"$root/scripts/setup.sh"

configure_sanitize() {
    cmake -S "$root" -B "$root/build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE= \
        -DQUARNEL_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DQUARNEL_SANITIZE=ON -DQUARNEL_FUZZ=ON -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
        -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld >/dev/null
}

for stage in "${stages[@]}"; do
    case $stage in
    quick)
        echo "== Tests"
        # -O2 without debug information: g++ 12 at -O3 reports overflows that are not there in
        # the fixture writers' strings and vectors.
        cmake -S "$root" -B "$root/build/ci" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DQUARNEL_WERROR=ON >/dev/null
        cmake --build "$root/build/ci"
        ctest --test-dir "$root/build/ci" --output-on-failure -j "$test_jobs"
        ;;
    sanitize)
        echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
        configure_sanitize
        cmake --build "$root/build/sanitize"
        ctest --test-dir "$root/build/sanitize" --output-on-failure -j "$test_jobs"
        ;;
    fuzz)
        echo "== Fuzzing, ${fuzz_seconds} s per target"
        configure_sanitize
        cmake --build "$root/build/sanitize" --target fuzzers
        "$root/fuzz/run.sh" "$root/build/sanitize" "$fuzz_seconds"
        ;;
    package)
        echo "== Debian packages"
        "$root/scripts/package.sh" >/dev/null
        "$root/tests/package/check.sh" "$root/build/package"
        ;;
    *)
        echo "unknown stage: $stage (quick, sanitize, fuzz or package)" >&2
        exit 2
        ;;
    esac
done
