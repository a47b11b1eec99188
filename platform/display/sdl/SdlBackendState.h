// What the SDL backend's files share: the backend's state, kept by the display thread, with its
// windows, the input being translated and the input contexts.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/Backend.h"
#include "platform/display/sdl/SdlBackend.h"
#include "platform/display/sdl/X11Window.h"
#include "platform/kernel/OS.h"

// The platform's modifier keys held in SDL's key state.
uint32 modifiers_for(Uint16 mod);

struct SdlBackend::State
{
    std::unordered_map<int32, SDL_Window*> windows;
    // SDL's window ids to ours; events of windows not in here are dropped.
    std::unordered_map<Uint32, int32> ids;
    // The X windows to ours (on X11), and those of them that another program has destroyed
    // since the last batch: SDL tells nothing of that, so X's DestroyNotify is read from its
    // window manager events, in the display thread as SDL pumps them.
    std::unordered_map<unsigned long, int32> nativeIds;
    std::vector<unsigned long> destroyed;
    SDL_Cursor* cursor = nullptr;
    uint32 wakeType = 0;

    // The buttons and modifiers as of the event being translated. SDL_GetMouseState and
    // SDL_GetModState give the state after every event pumped so far, which runs ahead of the
    // queue: a Shift-click that is already over when the batch is read would lose its Shift.
    uint32 buttons = 0;
    Uint16 keyMods = 0;
    // The code of the printing key whose text SDL sends next, as its own event.
    int32 pendingKey = 0;
    // The text that each held printing key gave, for its KeyUp.
    std::unordered_map<int32, std::string> keyTexts;
    // The files of the drop in progress (between SDL's begin and complete) and its window.
    int32 dropWindow = 0;
    std::vector<std::string> dropPaths;

    int32 screenWidth = 0;
    int32 screenHeight = 0;
    // The X server time of the user's last key or button press (0 before the first); written
    // by x11::TrackUserTime on the thread that reads the events.
    unsigned long userTime = 0;

    // The input method that waited for the first text field (InputMethodDeferral.h): wanted
    // once a field asked for it, opened as soon as there is a window to reach the display by.
    // Once open, the text of every key comes from the window's input context as its X event
    // passes (SDL, which has no input method of its own then, hands each one over), and SDL's
    // text events, which would give only Latin-1 and nothing composed, are off.
    bool inputMethodWanted = false;
    bool inputMethodTried = false;
    XIM inputMethod = nullptr;
    std::unordered_map<int32, XIC> contexts;
    std::unordered_map<Window, int32> xwindows;
    // The text that the input context gave for the key press whose SDL key event comes next,
    // and its window. SDL sends that event right after the press, or none (for a key it has no
    // code for), and then the text is typed as it is.
    std::string contextText;
    int32 contextWindow = 0;
    bool contextTextReady = false;

    SDL_Window* WindowFor(int32 id) const
    {
        auto found = windows.find(id);
        return found == windows.end() ? nullptr : found->second;
    }

    int32 IdFor(Uint32 windowID) const
    {
        auto found = ids.find(windowID);
        return found == ids.end() ? 0 : found->second;
    }

    DisplayEvent Make(DisplayEventType type, int32 window) const
    {
        DisplayEvent event;
        event.type = type;
        event.window = window;
        event.buttons = buttons;
        event.modifiers = modifiers_for(keyMods);
        event.when = system_time();
        return event;
    }

    // One event for the files gathered so far, at the pointer's place in the window.
    void EmitDrop(int32 id, std::vector<DisplayEvent>& events)
    {
        int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(WindowFor(id), &windowX, &windowY);
        DisplayEvent event = Make(DisplayEventType::FileDropped, id);
        event.x = globalX - windowX;
        event.y = globalY - windowY;
        event.paths.swap(dropPaths);
        dropPaths.clear();
        events.push_back(event);
    }

    // A window that another program destroyed is gone, as if closed: its window is asked to
    // quit, as by its close box. Its SDL window goes at once, so that nothing more is asked of
    // the X window: SDL would end its waits by sending an event to it, which would never come.
    // A window that refuses to quit (it asks to save first, and the user cancels) stays
    // without a native window.
    void CloseDestroyedWindows(std::vector<DisplayEvent>& events)
    {
        for (unsigned long native : destroyed) {
            auto found = nativeIds.find(native);
            if (found == nativeIds.end())
                continue;
            const int32 id = found->second;
            nativeIds.erase(found);
            if (SDL_Window* window = WindowFor(id)) {
                ids.erase(SDL_GetWindowID(window));
                windows.erase(id);
                x11::DestroyGoneWindow(window);
            }
            events.push_back(Make(DisplayEventType::CloseRequested, id));
        }
        destroyed.clear();
    }

    // The event filter: reads the window manager events for a DestroyNotify and the time of
    // the user's presses as they come. Only key presses are queued, and only while the input
    // method is open: their text is looked up in turn with SDL's own key events (see
    // TranslateXEvent). SDL keeps one filter, so every use of the X events starts here.
    static int TakeWindowManagerEvents(void* data, SDL_Event* event)
    {
        if (event->type != SDL_SYSWMEVENT)
            return 1;
        const SDL_SysWMmsg* message = event->syswm.msg;
        if (message == nullptr || message->subsystem != SDL_SYSWM_X11)
            return 0;
        State* state = static_cast<State*>(data);
        const XEvent& x = message->msg.x11.event;
        if (x.type == DestroyNotify)
            state->destroyed.push_back(x.xdestroywindow.window);
        x11::TrackUserTime(x, state->userTime);
        return x.type == KeyPress && state->inputMethod != nullptr ? 1 : 0;
    }

    void OpenInputMethod();
    void MakeContext(int32 id, SDL_Window* window);
    void DestroyContext(int32 id);
    void FocusContext(int32 id, bool focus);

    void Translate(const SDL_Event& e, std::vector<DisplayEvent>& events);
    void TranslateXEvent(const XEvent& xevent, std::vector<DisplayEvent>& events);
    // Text typed into the window: a key event for each character, the first one carrying the key
    // that gave it (0 for none).
    void EmitText(int32 id, int32 key, const char* text, std::vector<DisplayEvent>& events);
    void TranslateKey(const SDL_KeyboardEvent& key, std::vector<DisplayEvent>& events);
    void TranslateText(const SDL_TextInputEvent& text, std::vector<DisplayEvent>& events);
    void TranslateWindow(const SDL_WindowEvent& window, std::vector<DisplayEvent>& events);
};
