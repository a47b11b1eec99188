// The table of composed characters (dead keys, the Compose key) that Xlib reads for the locale
// as its input method opens (when text input is first needed, InputMethodDeferral.h): some 500 KB
// of text for a UTF-8 locale, parsed a character at a time, about 10 ms. Xlib can keep the parsed
// table in a folder and read it back at the next start, but looks only where it is told
// ($XCOMPOSECACHE) or in ~/.compose-cache when that folder exists, which it never makes.
#pragma once

// Tells Xlib to keep the table in the program's cache folder ($XDG_CACHE_HOME/<folder>/compose,
// made when missing) unless the user keeps one already ($XCOMPOSECACHE set, or
// ~/.compose-cache). The same table is built from the same file either way: only the time to
// read it changes. Xlib keeps none for root, whatever folder it is given (it neither writes nor
// reads a kept table when the effective user is root), nor in a folder that is not the user's
// own. Sets an environment variable: call it before
// any thread starts. Returns whether it did.
bool keep_compose_table();
