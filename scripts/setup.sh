#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Quarnel needs to build, test and run, where they are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    clang libclang-rt-14-dev lld clang-format clang-tidy
    qt6-base-dev qt6-base-dev-tools libqt6test6 libgl-dev libxcb1-dev
    libjpeg62-turbo-dev libjpeg-turbo-progs libtiff-dev libgif-dev libpng-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2 fonts-dejavu-core fonts-symbola
    xvfb xauth
    lintian devscripts appstream desktop-file-utils
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
