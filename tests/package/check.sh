#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian packages that scripts/package.sh made in a build folder: lintian finds nothing to
# report, the desktop files validate, every binary carries the hardening of a distribution's
# programs, and every binary's debug information is in the debug-symbols package.
#   tests/package/check.sh <build folder>
set -euo pipefail
build=$1
package=$(ls "$build"/quarnel_*.deb)
symbols=$(ls "$build"/quarnel-dbgsym_*.ddeb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

echo "-- lintian"
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$package" "$symbols" \
    2> >(grep -v 'running with root privileges' >&2) || fail "lintian reports the above"

dpkg-deb -x "$package" "$scratch/package"
dpkg-deb -x "$symbols" "$scratch/symbols"
echo "-- AppStream data and desktop entry"
# It passes files with pedantic notes; only its plain success line counts as clean.
appstream=$(appstreamcli validate --pedantic --no-net "$scratch"/package/usr/share/metainfo/*.xml) ||
    fail "AppStream data: $appstream"
[[ $appstream == *"Validation was successful." ]] || fail "AppStream data: $appstream"
desktop-file-validate "$scratch"/package/usr/share/applications/*.desktop || fail "desktop entry"

# Every ELF file the package installs, whatever its name.
binaries=()
while IFS= read -r -d '' file; do
    [[ $(od -An -tx1 -N4 "$file" | tr -d ' ') == 7f454c46 ]] && binaries+=("$file")
done < <(find "$scratch/package" -type f -print0 | sort -z)
((${#binaries[@]} > 0)) || fail "no binaries in the package"

echo "-- hardening of ${#binaries[@]} binaries"
# hardening-check counts a binary as unfortified when the compiler proved every call it could check
# safe (the user interface's memcpy, the platform library's fread into a buffer of the size read):
# the compiler commands below show the checks compiled in, and lintian judges the binaries.
options=(--nofortify)
# Control-flow marks reach a program only when all its parts carry them, the C library's start
# files included; Debian 12's do not, so no program linked there has them (not even /usr/bin/ls).
echo 'int main() { return 0; }' | c++ -x c++ -fcf-protection - -o "$scratch/probe" 2>/dev/null || true
if ! readelf -n "$scratch/probe" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK'; then
    echo "(control-flow marks not checked: this system's start files carry none)"
    options+=(--nocfprotection)
fi
hardening-check "${options[@]}" "${binaries[@]}" 2>/dev/null | sed "s|$scratch/package||" ||
    fail "hardening-check"

# The binaries show the link-time protections; only the compiler commands show that every object
# was compiled with the protections that leave no certain trace in the binary.
flags=(-D_FORTIFY_SOURCE=2 -fstack-protector-strong)
for flag in -fstack-clash-protection -fcf-protection; do
    c++ -Werror "$flag" -x c++ -c /dev/null -o /dev/null 2>/dev/null && flags+=("$flag")
done
for flag in "${flags[@]}"; do
    without=$(grep '"command"' "$build/compile_commands.json" | grep -cvF -- "$flag" || true)
    ((without == 0)) || fail "$without objects compiled without $flag"
done

echo "-- debug symbols"
for binary in "${binaries[@]}"; do
    name=${binary#"$scratch/package"}
    sections=$(readelf -SW "$binary")
    if grep -qE ' \.(debug_info|symtab|comment) ' <<<"$sections"; then
        fail "$name is not stripped"
    fi
    id=$(readelf -n "$binary" | sed -n 's/^ *Build ID: //p')
    debug=$scratch/symbols/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    if [[ -z $id || ! -f $debug ]]; then
        fail "$name: no debug symbols for build id '$id'"
    elif ! readelf -SW "$debug" 2>/dev/null | grep -q ' \.debug_info '; then
        fail "$name: its debug symbols hold no debug information"
    fi
done
((failed == 0)) && echo "packages checked: $(basename "$package") $(basename "$symbols")"
exit $failed
