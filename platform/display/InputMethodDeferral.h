// The input method (dead keys, the Compose key, an input method server) opened only once a text
// field first needs it. SDL opens it as it opens the display, and Xlib's own input method then
// parses the table of composed characters for the locale (some 500 KB of text for a UTF-8 one,
// about a third of a start's processor time, and half a megabyte kept), which Xlib never keeps
// compiled for root. While the user's settings leave the keys to Xlib's own input method, the
// program gives SDL's display an input method name that no server answers to, so that SDL opens
// none, and the SDL backend opens Xlib's own when text input is first needed.
#pragma once

#include <string>

// Decides whether the input method waits, and if so hides the user's XMODIFIERS from SDL until
// restore_input_method_modifiers. It waits only when the keys go to Xlib's own input method:
// XMODIFIERS unset, empty or naming none or local, and SDL_IM_MODULE unset (an input method
// server, or SDL's own IBus and Fcitx support, is left to start as it always did). Sets an
// environment variable: call it before any thread starts. Returns whether it waits.
bool defer_input_method();

// Whether defer_input_method decided to wait.
bool input_method_deferred();

// Puts the user's XMODIFIERS back (empty when they set none, which Xlib reads the same way), once
// SDL has opened the display: the input method opened later and the programs started later read
// it. Replacing a variable that exists swaps one pointer in the environment, which other threads
// reading it at the same time see either before or after.
void restore_input_method_modifiers();
