#!/bin/sh
# Removes what the last install from a build folder wrote (install.sh keeps the list and the
# prefix there), then the folders of its own that are left empty (the manual's), brings the
# desktop's databases under the prefix up to date so that none of their caches names Tallis any
# more, and forgets the install. The folders that other programs share (bin, the desktop
# entries, the MIME packages, the icon theme's, the manual pages') stay, even when empty: the
# system may have come with them. A PREFIX or DESTDIR given ("-" for none) must be the
# install's own.
set -e
usage="usage: uninstall.sh BUILD [PREFIX|-] [DESTDIR|-]"
build="${1:?$usage}"
given_prefix="${2:--}"
given_destdir="${3:--}"
manifest="$build/installed-files.txt"
record="$build/installed-prefix"

if [ ! -f "$manifest" ] || [ ! -f "$record" ]; then
    echo "Nothing to uninstall: no install from $build is known (install first, with the same build folder)." >&2
    exit 1
fi
{ read -r prefix || :; read -r destdir || :; } < "$record"
if [ "$given_prefix" != - ] && [ "${given_prefix%/}" != "$prefix" ] && [ "$given_prefix" != "$prefix" ]; then
    echo "Tallis was installed under $prefix, not $given_prefix: run make uninstall without PREFIX (or with PREFIX=$prefix)." >&2
    exit 1
fi
if [ "$given_destdir" != - ] && [ "$given_destdir" != "$destdir" ]; then
    echo "Tallis was installed with DESTDIR=$destdir, not $given_destdir: run make uninstall without DESTDIR." >&2
    exit 1
fi

while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    if [ -e "$destdir$file" ] || [ -L "$destdir$file" ]; then
        rm -f "$destdir$file"
        echo "Removed $destdir$file"
    fi
    folder="${file%/*}"
    while [ "${folder#"$prefix"/}" != "$folder" ]; do
        case "${folder#"$prefix"/}" in
        bin | share | share/applications | share/doc | share/man | share/man/* | share/metainfo | share/mime | share/mime/* | share/icons | share/icons/*) break ;;
        esac
        rmdir "$destdir$folder" 2>/dev/null || break
        folder="${folder%/*}"
    done
done < "$manifest"

[ -n "$destdir" ] || "$(dirname "$0")/update-desktop-databases.sh" "$prefix"
rm -f "$manifest" "$record"
