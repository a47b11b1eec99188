#!/bin/sh
# Brings the desktop's databases under a prefix up to date after Tallis was installed there or
# removed from it, so that the file manager knows the document type and opens documents with
# Tallis. A tool that is missing is skipped, and nothing here ever fails the install.
prefix="${1:?usage: update-desktop-databases.sh PREFIX}"
share="$prefix/share"

if [ -d "$share/mime/packages" ] && command -v update-mime-database >/dev/null 2>&1; then
    update-mime-database "$share/mime" || echo "update-mime-database failed; ignored" >&2
fi
if [ -d "$share/applications" ] && command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$share/applications" ||
        echo "update-desktop-database failed; ignored" >&2
fi
# An icon cache that exists must be renewed, or the theme keeps showing what it held; where
# there is none, the desktop reads the folders themselves.
if [ -f "$share/icons/hicolor/icon-theme.cache" ] && command -v gtk-update-icon-cache >/dev/null 2>&1; then
    gtk-update-icon-cache -q -t -f "$share/icons/hicolor" || echo "gtk-update-icon-cache failed; ignored" >&2
fi
exit 0
