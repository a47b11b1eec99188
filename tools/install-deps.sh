#!/bin/sh
# Installs the Debian or Ubuntu packages that building and testing Tallis needs, when missing.
set -e

# clang-14, libclang-rt-14-dev (libFuzzer and the sanitizers) and llvm-14 (symbolised reports)
# build and run the fuzz targets; desktop-file-utils, shared-mime-info and libglib2.0-bin check
# and update the desktop's databases as Tallis is installed; weston's headless compositor is the
# Wayland display of the end-to-end tests.
PACKAGES="cmake ninja-build gcc g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev llvm-14 attr libfreetype-dev libfontconfig-dev zlib1g-dev fontconfig fonts-dejavu-core libsdl2-dev libx11-dev libxfixes-dev xvfb xdotool openbox x11-apps desktop-file-utils shared-mime-info libglib2.0-bin weston"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "Tallis needs these packages, and installing them needs root (or sudo):$missing" >&2
    exit 1
fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
