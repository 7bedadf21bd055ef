#!/usr/bin/env bash
# Sets everything up and runs every check: the test suite (warnings as errors), the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${QUARNEL_FUZZ_SECONDS:-30}

"$root/scripts/setup.sh"

echo "== Tests"
cmake -S "$root" -B "$root/build/ci" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_WERROR=ON
cmake --build "$root/build/ci"
ctest --test-dir "$root/build/ci" --output-on-failure -j "$jobs"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer, and fuzz targets"
cmake -S "$root" -B "$root/build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARNEL_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUARNEL_SANITIZE=ON -DQUARNEL_FUZZ=ON
cmake --build "$root/build/sanitize"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$root/build/sanitize" --output-on-failure -j "$jobs"

echo "== Fuzzing, ${fuzz_seconds} s per target"
"$root/fuzz/run.sh" "$root/build/sanitize" "$fuzz_seconds"
