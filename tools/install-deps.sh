#!/bin/sh
# Installs the Debian or Ubuntu packages that Tallis needs, when missing: `run` what building and
# running the program needs (`make run`), `install` that and the tools that tell the desktop of
# an installed program (`make install`), `test` everything that building and running every test,
# benchmark and fuzz target needs (`make test`). Without an argument, `test`.
set -e

# Building: the compiler, CMake (with its default generator, Make) and the libraries the program
# is built against (libpng for the icons that the resource compiler draws as the build runs, and
# for PNG cursors; libxcursor-dev for Xcursor files and themes).
# Running: fonts and fontconfig's configuration, and xdg-open, which hands the manual (Help...)
# and web addresses to the user's browser.
RUN="cmake gcc g++ make pkg-config libfreetype-dev libfontconfig-dev libpng-dev libxcursor-dev libsdl2-dev libx11-dev libxfixes-dev fontconfig fonts-dejavu-core xdg-utils"
# The file manager learns of an installed program's document type and desktop entry through
# these; xdg-open's generic mode (desktops other than GNOME and KDE) knows a document's type
# through the last (mimetype).
INSTALL="desktop-file-utils shared-mime-info libfile-mimeinfo-perl"
# The tests' build (Ninja, GoogleTest, Google Benchmark); clang-14, libclang-rt-14-dev (libFuzzer
# and the sanitizers) and llvm-14 (symbolised reports) for the fuzz targets; the private X
# server, its window manager and the tools the end-to-end tests drive and read it with; attr
# for the documents' extended attributes; gio (libglib2.0-bin) and appstreamcli to check the
# installed tree as the desktop and software centres read it; man to read the manual pages;
# weston's headless compositor is the Wayland display of the end-to-end tests; libxdamage-dev
# for the start-up benchmark, which watches what a program draws (DAMAGE), and libxtst-dev for the
# painted-cell benchmark, which moves the pointer as a mouse does (XTEST); python3 for the check of
# the library graph's includes; x11-apps (xcursorgen) and icoutils (icotool) write the foreign
# cursor files that the format tests read, and xcursorgen is the format benchmark's anchor.
TEST="ninja-build man-db libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev llvm-14 attr xvfb xdotool openbox x11-apps libglib2.0-bin appstream weston libxdamage-dev libxtst-dev python3 icoutils"

case "${1:-test}" in
run) PACKAGES="$RUN" ;;
install) PACKAGES="$RUN $INSTALL" ;;
test) PACKAGES="$RUN $INSTALL $TEST" ;;
*)
    echo "usage: install-deps.sh [run|install|test]" >&2
    exit 2
    ;;
esac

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
