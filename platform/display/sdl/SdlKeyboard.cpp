// The SDL backend's keyboard: keys and their text as the platform's key events, and the X
// input contexts that give the text when Xlib's input method is open (their focus and lookups).
#include "platform/display/sdl/SdlBackendState.h"

#include <X11/Xutil.h>

#include <algorithm>

#include "platform/display/KeyCodes.h"
#include "platform/support/InputDefs.h"

namespace {

// The code of a key that prints nothing, or 0.
int32 special_key_for(SDL_Keycode sym)
{
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return kKeyF1 + int32(sym - SDLK_F1);
    switch (sym) {
    case SDLK_ESCAPE:
        return kKeyEscape;
    case SDLK_BACKSPACE:
        return kKeyBackspace;
    case SDLK_TAB:
        return kKeyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return kKeyEnter;
    case SDLK_DELETE:
        return kKeyDelete;
    case SDLK_HOME:
        return kKeyHome;
    case SDLK_END:
        return kKeyEnd;
    case SDLK_PAGEUP:
        return kKeyPageUp;
    case SDLK_PAGEDOWN:
        return kKeyPageDown;
    case SDLK_LEFT:
        return kKeyLeft;
    case SDLK_RIGHT:
        return kKeyRight;
    case SDLK_UP:
        return kKeyUp;
    case SDLK_DOWN:
        return kKeyDown;
    case SDLK_INSERT:
        return kKeyInsert;
    default:
        return 0;
    }
}

// SDL names a key that prints by the character it gives without Shift; keys without a
// character (modifiers, keypad) carry the scancode bit.
bool is_printable(SDL_Keycode sym)
{
    return sym >= 0x20 && sym != 0x7f && (sym & SDLK_SCANCODE_MASK) == 0;
}

std::string utf8_for(uint32 c)
{
    std::string text;
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xc0 | (c >> 6));
        text += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        text += char(0xe0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3f));
        text += char(0x80 | (c & 0x3f));
    } else {
        text += char(0xf0 | (c >> 18));
        text += char(0x80 | ((c >> 12) & 0x3f));
        text += char(0x80 | ((c >> 6) & 0x3f));
        text += char(0x80 | (c & 0x3f));
    }
    return text;
}

} // namespace

uint32 modifiers_for(Uint16 mod)
{
    uint32 modifiers = 0;
    if (mod & KMOD_SHIFT)
        modifiers |= B_SHIFT_KEY;
    if (mod & KMOD_CTRL)
        modifiers |= B_COMMAND_KEY;
    if (mod & KMOD_ALT)
        modifiers |= B_OPTION_KEY;
    if (mod & KMOD_CAPS)
        modifiers |= B_CAPS_LOCK;
    return modifiers;
}

void SdlBackend::State::TranslateKey(const SDL_KeyboardEvent& key,
                                     std::vector<DisplayEvent>& events)
{
    keyMods = key.keysym.mod;
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Keycode sym = key.keysym.sym;
    int32 code = special_key_for(sym);
    std::string text;
    // What the input context gave belongs to this key press alone.
    const bool fromContext = down && contextTextReady;
    std::string contextGave;
    if (down) {
        contextGave.swap(contextText);
        contextTextReady = false;
    }
    if (code != 0) {
        text = bytes_for_key(code);
    } else if (is_printable(sym)) {
        code = kKeyPrintable + int32(sym);
        if (down && (keyMods & KMOD_CTRL) == 0) {
            pendingKey = 0;
            if (fromContext) {
                const int32 id = IdFor(key.windowID);
                if (id != 0)
                    EmitText(id, code, contextGave.c_str(), events);
                return;
            }
            // The text, in the right case and layout, comes in the SDL_TEXTINPUT that follows.
            pendingKey = code;
            return;
        }
        text = down ? utf8_for(uint32(sym)) : keyTexts[code];
    }
    if (down)
        pendingKey = 0;
    const int32 id = IdFor(key.windowID);
    if (code == 0 || id == 0)
        return;
    if (down)
        keyTexts[code] = text;
    else
        keyTexts.erase(code);
    DisplayEvent event = Make(down ? DisplayEventType::KeyDown : DisplayEventType::KeyUp, id);
    event.key = code;
    event.text = text;
    events.push_back(event);
}

void SdlBackend::State::TranslateText(const SDL_TextInputEvent& text,
                                      std::vector<DisplayEvent>& events)
{
    const int32 key = pendingKey;
    pendingKey = 0;
    const int32 id = IdFor(text.windowID);
    // With Ctrl held a key is a shortcut, already sent as its KeyDown.
    if (id == 0 || (keyMods & KMOD_CTRL) != 0)
        return;
    EmitText(id, key, text.text, events);
}

void SdlBackend::State::EmitText(int32 id, int32 key, const char* text,
                                 std::vector<DisplayEvent>& events)
{
    // An input method may commit several characters at once; each is a key of its own, and
    // only the first came from the key that was pressed.
    const char* at = text;
    bool first = true;
    while (*at != '\0') {
        const char* end = at + 1;
        while ((Uint8(*end) & 0xc0) == 0x80)
            end++;
        DisplayEvent event = Make(DisplayEventType::KeyDown, id);
        event.key = first ? key : 0;
        event.text.assign(at, end);
        if (first && key != 0)
            keyTexts[key] = event.text;
        events.push_back(event);
        first = false;
        at = end;
    }
}

void SdlBackend::State::TranslateXEvent(const XEvent& xevent, std::vector<DisplayEvent>& events)
{
    if (xevent.type != KeyPress)
        return;
    auto window = xwindows.find(xevent.xkey.window);
    if (window == xwindows.end())
        return;
    auto context = contexts.find(window->second);
    if (context == contexts.end())
        return;
    XKeyPressedEvent press = xevent.xkey;
    char buffer[64];
    KeySym keysym = NoSymbol;
    Status status = 0;
    std::string text;
    int length =
        Xutf8LookupString(context->second, &press, buffer, int(sizeof(buffer)), &keysym, &status);
    if (status == XBufferOverflow) {
        std::vector<char> larger(size_t(length) + 1);
        length = Xutf8LookupString(context->second, &press, larger.data(), int(larger.size()),
                                   &keysym, &status);
        text.assign(larger.data(), size_t(std::max(length, 0)));
    } else if (status == XLookupChars || status == XLookupBoth) {
        text.assign(buffer, size_t(std::max(length, 0)));
    }
    if (status != XLookupChars && status != XLookupBoth)
        text.clear();
    // Xlib hands a finished composition back as a press of key code 0, which SDL makes no key
    // event of: its text is typed here. Any other press has an SDL key event next.
    if (xevent.xkey.keycode == 0) {
        if ((keyMods & KMOD_CTRL) == 0 && !text.empty())
            EmitText(window->second, 0, text.c_str(), events);
        return;
    }
    contextText = text;
    contextWindow = window->second;
    contextTextReady = true;
}

void SdlBackend::State::OpenInputMethod()
{
    if (!inputMethodWanted || inputMethodTried || windows.empty())
        return;
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11::XWindowOf(windows.begin()->second, display, xwindow))
        return;
    inputMethodTried = true;
    inputMethod = x11::OpenInputMethod(display);
    if (inputMethod == nullptr)
        return;
    for (const auto& entry : windows)
        MakeContext(entry.first, entry.second);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_EventState(SDL_TEXTINPUT, SDL_DISABLE);
    if (SDL_Window* focused = SDL_GetKeyboardFocus())
        FocusContext(IdFor(SDL_GetWindowID(focused)), true);
}

void SdlBackend::State::MakeContext(int32 id, SDL_Window* window)
{
    Display* display = nullptr;
    Window xwindow = 0;
    if (inputMethod == nullptr || !x11::XWindowOf(window, display, xwindow))
        return;
    XIC context = x11::CreateInputContext(inputMethod, xwindow);
    if (context == nullptr)
        return;
    contexts[id] = context;
    xwindows[xwindow] = id;
}

void SdlBackend::State::DestroyContext(int32 id)
{
    auto context = contexts.find(id);
    if (context == contexts.end())
        return;
    XDestroyIC(context->second);
    contexts.erase(context);
    for (auto at = xwindows.begin(); at != xwindows.end(); ++at) {
        if (at->second == id) {
            xwindows.erase(at);
            break;
        }
    }
}

void SdlBackend::State::FocusContext(int32 id, bool focus)
{
    auto context = contexts.find(id);
    if (context == contexts.end())
        return;
    if (focus)
        XSetICFocus(context->second);
    else
        XUnsetICFocus(context->second);
}
