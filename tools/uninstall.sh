#!/bin/sh
# Removes what an install wrote, as its manifest lists it (one installed path a line, without
# DESTDIR; the last line has no end of line), then the folders of its own that are left empty
# (the manual's). The folders that other programs share (bin, the desktop entries, the MIME
# packages, the icon theme's) stay, even when empty: the system may have come with them.
set -e
manifest="${1:?usage: uninstall.sh MANIFEST PREFIX [DESTDIR]}"
prefix="${2:?usage: uninstall.sh MANIFEST PREFIX [DESTDIR]}"
destdir="${3:-}"
prefix="${prefix%/}"

if [ ! -f "$manifest" ]; then
    echo "Nothing to uninstall: $manifest does not exist (install first, with the same BUILD)." >&2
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
        bin | share | share/applications | share/doc | share/mime | share/mime/* | share/icons | share/icons/*) break ;;
        esac
        rmdir "$destdir$folder" 2>/dev/null || break
        folder="${folder%/*}"
    done
done < "$manifest"
