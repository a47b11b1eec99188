#!/bin/sh
# Installs a build of Tallis under a prefix (staged under DESTDIR when one is given), keeps in the
# build folder what it installed (installed-files.txt, one path a line, without DESTDIR) and
# where (installed-prefix: the prefix, then DESTDIR), so that uninstall.sh removes it all again
# without being told, and brings the desktop's databases under the prefix up to date.
set -e
usage="usage: install.sh BUILD PREFIX [DESTDIR]"
build="${1:?$usage}"
prefix="${2:?$usage}"
destdir="${3:-}"
case "$prefix" in
/*) ;;
*)
    echo "PREFIX must be an absolute path, not $prefix" >&2
    exit 2
    ;;
esac
[ "$prefix" = / ] || prefix="${prefix%/}"

# An install on this system that the record would forget could never be uninstalled, and its
# desktop databases would keep naming Tallis: another place waits for its uninstall. A staged
# install (for a package) leaves no database behind, so a new one may take its place.
if [ -f "$build/installed-prefix" ]; then
    { read -r last_prefix || :; read -r last_destdir || :; } < "$build/installed-prefix"
    if [ -z "$last_destdir" ] && { [ "$last_prefix" != "$prefix" ] || [ -n "$destdir" ]; }; then
        echo "Tallis is installed under $last_prefix from this build; run make uninstall first." >&2
        exit 1
    fi
fi

DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix"
# CMake's own manifest is rewritten by every install from this folder: the copy is the record.
cp "$build/install_manifest.txt" "$build/installed-files.txt"
printf '%s\n%s\n' "$prefix" "$destdir" > "$build/installed-prefix"
[ -n "$destdir" ] || "$(dirname "$0")/update-desktop-databases.sh" "$prefix"
