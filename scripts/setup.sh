#!/usr/bin/env bash
# Installs what building, running and testing Paperlynx Viewer needs on Debian 12, and
# nothing when all of it is present already.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qtbase5-dev qtmultimedia5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
    libqt5multimedia5-plugins libqt5svg5
    libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev libharfbuzz-dev
    libfreetype-dev libjpeg-dev zlib1g-dev libbrotli-dev libpng-dev
    libxkbcommon-dev libxkbcommon-x11-dev libxcb-xtest0-dev libfontconfig-dev
    libbenchmark-dev
    xvfb xauth x11-utils x11-xkb-utils poppler-utils mupdf-tools mupdf qpdf dbus-daemon
    shared-mime-info breeze-icon-theme xdg-utils libkf5syntaxhighlighting-dev
    clang libclang-rt-14-dev libtasn1-doc
    cups-daemon cups-client printer-driver-cups-pdf
)

missing=()
for pkg in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "setup: missing packages (${missing[*]}) and neither root nor sudo to install them" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
