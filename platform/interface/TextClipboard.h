// The clipboard that text views copy to and paste from: the desktop's, through the display, or
// the program's own while no display runs.
#pragma once

#include <string>

void set_clipboard_text(const std::string& text);
std::string clipboard_text();
