#!/usr/bin/env bash
# Builds the Debian package and tries it on a fresh Debian system: a minimal bookworm root made with
# debootstrap, where apt installs the package with what it depends on and the program converts a
# picture and starts its window side offscreen. Needs root and Debian's package servers.
#   scripts/check-package.sh [folder for the fresh system, default build/fresh-debian]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fresh=${1:-$root/build/fresh-debian}

"$root/scripts/setup.sh" >&2
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUARNEL_TESTS=OFF >/dev/null
cmake --build "$root/build/release" >&2
(cd "$root/build/release" && cpack -G DEB >/dev/null)
package=$(ls "$root"/build/release/quarnel_*.deb)

if [[ ! -x $fresh/bin/bash ]]; then
    debootstrap --variant=minbase bookworm "$fresh" http://deb.debian.org/debian >/dev/null
fi
cp /etc/resolv.conf "$fresh/etc/resolv.conf"
# The loader finds the program's own libraries through /proc/self/exe, as on any running system.
mountpoint -q "$fresh/proc" || mount -t proc proc "$fresh/proc"
trap 'umount "$fresh/proc"' EXIT
cp "$package" "$fresh/tmp/quarnel.deb"
cp "$root/resources/logo.bmp" "$fresh/tmp/logo.bmp"
chroot "$fresh" /bin/bash -euo pipefail -c '
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq /tmp/quarnel.deb >/dev/null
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
    echo "window side started"'
