// Font files found without fontconfig, for a system whose fontconfig finds none: the usual font
// folders are walked and their files ranked for showing the interface's text.
#pragma once

#include <string>
#include <vector>

// The folders where fonts are usually installed, the user's first: $XDG_DATA_HOME/fonts (or
// ~/.local/share/fonts), ~/.fonts, then fonts/ of every folder in $XDG_DATA_DIRS (or
// /usr/local/share and /usr/share).
std::vector<std::string> usual_font_folders();

// The font files under the folders (a few levels deep, links to folders not followed), best
// first for the interface's text: DejaVu Sans, then other plain sans-serif faces, then plain
// faces of any kind, then any outline font; bitmap-only formats last. At most limit of them.
std::vector<std::string> fallback_font_files(const std::vector<std::string>& folders,
                                             size_t limit = 64);
