#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages (scripts/package.sh) and tries them on a fresh Debian system: a minimal
# bookworm root made with debootstrap, where apt installs the package with what it depends on, and
# the program converts a picture, starts its window side offscreen, prints its usage and version
# without a display, and shows its manual page. Needs root and Debian's package servers.
#   scripts/check-package.sh [folder for the fresh system, default build/fresh-debian]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fresh=${1:-$root/build/fresh-debian}

"$root/scripts/setup.sh" >&2
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap
mapfile -t packages < <("$root/scripts/package.sh")
version=$(dpkg-deb -f "${packages[0]}" Version)

if [[ ! -x $fresh/bin/bash ]]; then
    debootstrap --variant=minbase bookworm "$fresh" http://deb.debian.org/debian >/dev/null
fi
cp /etc/resolv.conf "$fresh/etc/resolv.conf"
# The loader finds the program's own libraries through /proc/self/exe, as on any running system.
mountpoint -q "$fresh/proc" || mount -t proc proc "$fresh/proc"
trap 'umount "$fresh/proc"' EXIT
cp "${packages[0]}" "$fresh/tmp/quarnel.deb"
cp "${packages[1]}" "$fresh/tmp/quarnel-dbgsym.deb"
cp "$root/resources/logo.bmp" "$fresh/tmp/logo.bmp"
chroot "$fresh" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root VERSION="$version" \
    /bin/bash -euo pipefail -c '
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --reinstall /tmp/quarnel.deb man-db >/tmp/install.log 2>&1 ||
        { cat /tmp/install.log; exit 1; }
    dpkg -i /tmp/quarnel-dbgsym.deb >/dev/null
    echo "installed: quarnel $VERSION and its debug symbols"
    # The forms ask for their fonts by family; the package brings a family that answers.
    [[ -n $(find /usr/share/fonts -name "LiberationSans-Regular.ttf") ]]
    echo "fonts: Liberation Sans"
    cd /tmp
    quarnel logo.bmp logo.jpg
    [[ $(head -c 3 logo.jpg | od -An -tx1 | tr -d " ") == ffd8ff ]]
    echo "converted: $(stat -c %s logo.jpg) bytes of JPEG"
    # The window side runs until it is stopped.
    status=0
    QT_QPA_PLATFORM=offscreen timeout 5 quarnel 2>/dev/null || status=$?
    [[ $status == 124 ]]
    echo "window side started"
    MANPAGER=cat MANWIDTH=80 man quarnel | grep -A1 "^NAME"
    # No display here: the usage and the version need none.
    usage=$(quarnel --help)
    [[ $usage == *quarnel* && $(quarnel -h) == "$usage" ]]
    echo "usage: $(head -n 1 <<<"$usage")"
    [[ $(quarnel --version) == *"$VERSION"* ]]
    echo "version: $(quarnel --version)"'
