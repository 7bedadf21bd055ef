#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up and runs the checks, in stages that also run alone:
#   scripts/test.sh            every stage, in this order
#   scripts/test.sh quick      the sources' formatting, then the suite, built with g++ and warnings
#                              as errors
#   scripts/test.sh tidy       clang-tidy over each of the program's sources, in a build of its own
#                              that compiles every file by its own name
#   scripts/test.sh window     the window tests that need a real desktop, on an X server of their
#                              own (Xvfb) at 96 dots per inch, from the quick stage's build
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
((${#stages[@]} > 0)) || stages=(quick tidy window sanitize fuzz package)

"$root/scripts/setup.sh"

configure_quick() {
    # -O2 without debug information: g++ 12 at -O3 reports overflows that are not there in the
    # fixture writers' strings and vectors.
    cmake -S "$root" -B "$root/build/ci" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DQUARNEL_WERROR=ON >/dev/null
}

# Runs the command against an X server of its own, which it stops afterwards.
on_x_server() {
    local fifo display='' status=0
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$fifo" 2>/dev/null &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true' EXIT
    # Xvfb picks a free display and writes its number once it takes connections.
    read -r -t 30 display <"$fifo" || true
    rm -f "$fifo"
    if [[ -z $display ]]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" || status=$?
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    trap - EXIT
    return "$status"
}

configure_sanitize() {
    cmake -S "$root" -B "$root/build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE= \
        -DQUARNEL_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DQUARNEL_SANITIZE=ON -DQUARNEL_FUZZ=ON -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
        -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld >/dev/null
}

for stage in "${stages[@]}"; do
    case $stage in
    quick)
        echo "== Formatting"
        (cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)
        echo "== Tests"
        configure_quick
        cmake --build "$root/build/ci"
        ctest --test-dir "$root/build/ci" --output-on-failure -j "$test_jobs"
        ;;
    window)
        echo "== Window tests on an X server"
        configure_quick
        cmake --build "$root/build/ci"
        # The programs labelled on_screen: geometry with the installed fonts, names that are not
        # UTF-8, typed names, the dialogs' keyboard habits. One at a time: windows of tests running
        # side by side would cover each other's pixels.
        on_x_server ctest --test-dir "$root/build/ci" --output-on-failure -L on_screen \
            --no-tests=error -j 1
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
    tidy)
        echo "== clang-tidy"
        # Every file compiled by its own name, so that each is checked with its own flags; only
        # the generated headers are built.
        cmake -S "$root" -B "$root/build/tidy" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DQUARNEL_UNITY=OFF >/dev/null
        mapfile -t generated < <(ninja -C "$root/build/tidy" -t targets all |
            sed -n 's/^\([A-Za-z_]*_autogen\): phony$/\1/p')
        cmake --build "$root/build/tidy" --target "${generated[@]}"
        "$root/scripts/tidy.sh" "$root/build/tidy"
        ;;
    *)
        echo "unknown stage: $stage (quick, tidy, window, sanitize, fuzz or package)" >&2
        exit 2
        ;;
    esac
done
