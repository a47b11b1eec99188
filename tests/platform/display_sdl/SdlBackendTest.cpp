// The SDL backend on a private X server: pixels reach the screen, the cursor block becomes the
// pointer, xdotool's input comes back as events, and Wake ends a wait. The test thread plays the
// display server's thread.
#include "platform/display/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/display/KeyCodes.h"
#include "platform/display/PointerImage.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/testing/XServer.h"

namespace {

const double kDeadline = 20;

struct Geometry
{
    unsigned long xid = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// One 16 x 16 cursor block whose pixels go round the four image/mask combinations, so that
// every colour rule shows up in many places; the hot spot is row 3, column 5.
void make_cursor_block(uint8 block[68])
{
    block[0] = 16;
    block[1] = 1;
    block[2] = 3;
    block[3] = 5;
    for (int i = 4; i < 68; i++)
        block[i] = 0;
    for (int row = 0; row < 16; row++) {
        for (int column = 0; column < 16; column++) {
            const int kind = (row + column) % 4;
            const uint8 bit = uint8(0x80 >> (column % 8));
            const int at = row * 2 + column / 8;
            // kind 0: image 1 mask 1, 1: image 0 mask 1, 2: image 0 mask 0, 3: image 1 mask 0.
            if (kind == 0 || kind == 3)
                block[4 + at] |= bit;
            if (kind == 0 || kind == 1)
                block[36 + at] |= bit;
        }
    }
}

// What the pointer should show for that block: 'b'lack, 'w'hite or 't'ransparent.
char expected_cursor_pixel(int row, int column)
{
    switch ((row + column) % 4) {
    case 0:
        return 'b';
    case 1:
        return 'w';
    default:
        return 't';
    }
}

char classify(uint32 argb)
{
    if ((argb >> 24) == 0)
        return 't';
    if ((argb & 0xffffff) == 0)
        return 'b';
    if ((argb & 0xffffff) == 0xffffff)
        return 'w';
    return '?';
}

} // namespace

class SdlBackendTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sServer = new XServer(1024, 768, true);
        if (!sServer->Start(&sStartError))
            return;
        // SDL reads where to connect when it opens.
        setenv("DISPLAY", sServer->DisplayName().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        sStarted = true;
    }

    static void TearDownTestSuite()
    {
        delete sServer;
        sServer = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(sStarted) << sStartError;
        fBackend = make_sdl_backend();
        std::string error;
        ASSERT_EQ(B_OK, fBackend->Open(error)) << error;
        fOpen = true;
    }

    void TearDown() override
    {
        // The backend's connection must go before the server does.
        if (fOpen)
            fBackend->Close();
        fBackend.reset();
    }

    // Makes window 1 with the title, shows it and waits until X has it mapped and it has the
    // keyboard focus.
    void ShowWindow(const std::string& title, Geometry& geometry)
    {
        NativeWindowSetup setup;
        setup.x = 50;
        setup.y = 60;
        setup.width = 200;
        setup.height = 100;
        setup.title = title;
        ASSERT_TRUE(fBackend->CreateWindow(1, setup));
        fBackend->ShowWindow(1, true);
        ASSERT_TRUE(PumpUntil([&] {
            return sServer->FindWindow(title, geometry.xid, geometry.x, geometry.y, geometry.w,
                                       geometry.h);
        })) << "the window was never mapped";
        EXPECT_EQ(200, geometry.w);
        EXPECT_EQ(100, geometry.h);
        fBackend->RaiseWindow(1);
        ASSERT_TRUE(PumpUntil([&] { return Has(DisplayEventType::Activated); }))
            << "the window never got the focus";
    }

    // Lets the backend read events into fEvents until done() holds or the deadline passes.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const bigtime_t deadline = system_time() + bigtime_t(kDeadline * 1000000);
        for (;;) {
            fBackend->WaitEvents(20000, fEvents);
            if (done())
                return true;
            if (system_time() >= deadline)
                return false;
        }
    }

    bool Has(DisplayEventType type) const
    {
        for (const DisplayEvent& event : fEvents) {
            if (event.type == type && event.window == 1)
                return true;
        }
        return false;
    }

    std::vector<DisplayEvent> EventsOf(DisplayEventType type) const
    {
        std::vector<DisplayEvent> found;
        for (const DisplayEvent& event : fEvents) {
            if (event.type == type)
                found.push_back(event);
        }
        return found;
    }

    // Presents (again each time, in case the window was not on the screen yet) until the
    // screen shows rgb at (x, y).
    bool PresentUntil(const std::function<void()>& present, int x, int y, uint32 rgb)
    {
        return PumpUntil([&] {
            present();
            uint32 seen = 0;
            return sServer->RootPixel(x, y, seen) && seen == rgb;
        });
    }

    int Xdotool(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return sServer->Run(argv);
    }

    static XServer* sServer;
    static bool sStarted;
    static std::string sStartError;

    std::unique_ptr<Backend> fBackend;
    bool fOpen = false;
    std::vector<DisplayEvent> fEvents;
};

XServer* SdlBackendTest::sServer = nullptr;
bool SdlBackendTest::sStarted = false;
std::string SdlBackendTest::sStartError;

TEST_F(SdlBackendTest, PresentsOnlyTheGivenRectsAndFollowsAResize)
{
    Geometry window;
    ASSERT_NO_FATAL_FAILURE(ShowWindow("sdl-test", window));

    std::vector<uint32> pixels(200 * 100, 0xffc03020);
    PixelBuffer buffer{pixels.data(), 200, 100, 200};
    ASSERT_TRUE(PresentUntil(
        [&] {
            fBackend->Present(1, buffer, {{0, 0, 199, 99}});
        },
        window.x + 100, window.y + 50, 0xc03020));

    // The whole buffer changes, but only one rectangle is presented.
    for (uint32& pixel : pixels)
        pixel = 0xff00ff00;
    for (int y = 10; y <= 19; y++) {
        for (int x = 20; x <= 39; x++)
            pixels[size_t(y * 200 + x)] = 0xff1050e0;
    }
    fBackend->Present(1, buffer, {{20, 10, 39, 19}});
    ASSERT_TRUE(PumpUntil([&] {
        uint32 seen = 0;
        return sServer->RootPixel(window.x + 30, window.y + 15, seen) && seen == 0x1050e0;
    }));
    std::vector<uint32> screen;
    int width = 0, height = 0;
    ASSERT_TRUE(sServer->Screenshot(screen, width, height));
    int wrong = 0;
    for (int y = 0; y < 100; y++) {
        for (int x = 0; x < 200; x++) {
            const bool inside = x >= 20 && x <= 39 && y >= 10 && y <= 19;
            const uint32 seen = screen[size_t((window.y + y) * width + window.x + x)];
            if (seen != (inside ? 0x1050e0u : 0xc03020u))
                wrong++;
        }
    }
    EXPECT_EQ(0, wrong) << "pixels of the window that show the wrong colour";

    // After a resize the surface is a new one of the new size; rectangles reaching past the
    // buffer are cut to it.
    fBackend->ResizeWindow(1, 300, 150);
    ASSERT_TRUE(PumpUntil([&] {
        return sServer->FindWindow("sdl-test", window.xid, window.x, window.y, window.w,
                                   window.h) &&
               window.w == 300 && window.h == 150;
    })) << "the window is "
        << window.w << " x " << window.h;
    std::vector<uint32> larger(300 * 150, 0xff305070);
    PixelBuffer largerBuffer{larger.data(), 300, 150, 300};
    EXPECT_TRUE(PresentUntil(
        [&] {
            fBackend->Present(1, largerBuffer, {{-5, -5, 400, 400}});
        },
        window.x + 295, window.y + 145, 0x305070));
    const std::vector<DisplayEvent> resized = EventsOf(DisplayEventType::Resized);
    ASSERT_FALSE(resized.empty());
    EXPECT_EQ(1, resized.back().window);
    EXPECT_EQ(300, resized.back().width);
    EXPECT_EQ(150, resized.back().height);
}

TEST_F(SdlBackendTest, AnOwnedWindowStaysAboveItsOwnerWhenTheOwnerIsClicked)
{
    Geometry owner;
    ASSERT_NO_FATAL_FAILURE(ShowWindow("sdl-owner", owner));
    NativeWindowSetup setup;
    setup.x = 100;
    setup.y = 80;
    setup.width = 60;
    setup.height = 40;
    setup.title = "sdl-owned";
    ASSERT_TRUE(fBackend->CreateWindow(2, setup));
    fBackend->SetOwner(2, 1);
    fBackend->ShowWindow(2, true);
    Geometry owned;
    ASSERT_TRUE(PumpUntil([&] {
        return sServer->FindWindow("sdl-owned", owned.xid, owned.x, owned.y, owned.w, owned.h);
    }));
    std::vector<long> transientFor;
    ASSERT_TRUE(sServer->WindowProperty(owned.xid, "WM_TRANSIENT_FOR", transientFor));
    EXPECT_EQ(std::vector<long>{long(owner.xid)}, transientFor);

    std::vector<uint32> red(200 * 100, 0xffc03020);
    std::vector<uint32> blue(60 * 40, 0xff1050e0);
    PixelBuffer ownerPixels{red.data(), 200, 100, 200};
    PixelBuffer ownedPixels{blue.data(), 60, 40, 60};
    auto present = [&] {
        fBackend->Present(1, ownerPixels, {{0, 0, 199, 99}});
        fBackend->Present(2, ownedPixels, {{0, 0, 59, 39}});
    };
    ASSERT_TRUE(PresentUntil(present, owned.x + 30, owned.y + 20, 0x1050e0));

    // A click on the owner gives it the focus, and the window manager keeps the owned window
    // over it.
    const size_t activations = EventsOf(DisplayEventType::Activated).size();
    ASSERT_EQ(0, Xdotool({"mousemove", "--sync", std::to_string(owner.x + 10),
                          std::to_string(owner.y + 90), "click", "1"}));
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<DisplayEvent> activated = EventsOf(DisplayEventType::Activated);
        return activated.size() > activations && activated.back().window == 1;
    })) << "the owner never got the focus";
    std::vector<long> stacking;
    ASSERT_TRUE(sServer->RootProperty("_NET_CLIENT_LIST_STACKING", stacking));
    const auto ownerAt = std::find(stacking.begin(), stacking.end(), long(owner.xid));
    const auto ownedAt = std::find(stacking.begin(), stacking.end(), long(owned.xid));
    ASSERT_NE(stacking.end(), ownerAt);
    ASSERT_NE(stacking.end(), ownedAt);
    EXPECT_GT(ownedAt - stacking.begin(), ownerAt - stacking.begin())
        << "bottom first: the owned window is above its owner";
    EXPECT_TRUE(PresentUntil(present, owned.x + 30, owned.y + 20, 0x1050e0));
}

TEST_F(SdlBackendTest, ShowsTheCursorBlockOnThePointer)
{
    Geometry window;
    ASSERT_NO_FATAL_FAILURE(ShowWindow("sdl-cursor", window));
    uint8 block[68];
    make_cursor_block(block);
    // At scale 2 every pixel of the block is a 2 x 2 block of the pointer, the hot spot at the
    // top left of its cell's.
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const int side = 16 * scale;
        fBackend->SetCursor(block, scale_pointer(block, scale));
        ASSERT_EQ(0, Xdotool({"mousemove", "--sync", std::to_string(window.x + 100 + scale),
                              std::to_string(window.y + 50)}));

        XServer::CursorImage image;
        ASSERT_TRUE(PumpUntil([&] {
            return sServer->GetCursorImage(image) && image.width == side && image.height == side &&
                   image.xhot == 5 * scale && image.yhot == 3 * scale;
        })) << "the pointer is "
            << image.width << " x " << image.height << " with its hot spot at " << image.xhot
            << ", " << image.yhot;
        std::string seen, expected;
        for (int row = 0; row < side; row++) {
            for (int column = 0; column < side; column++) {
                seen += classify(image.argb[size_t(row * side + column)]);
                expected += expected_cursor_pixel(row / scale, column / scale);
            }
            seen += '\n';
            expected += '\n';
        }
        EXPECT_EQ(expected, seen);
    }
}

TEST_F(SdlBackendTest, TurnsClicksAndKeysIntoEvents)
{
    Geometry window;
    ASSERT_NO_FATAL_FAILURE(ShowWindow("sdl-input", window));

    ASSERT_EQ(0, Xdotool({"mousemove", "--sync", std::to_string(window.x + 30),
                          std::to_string(window.y + 20), "click", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return Has(DisplayEventType::MouseUp); }));
    const std::vector<DisplayEvent> downs = EventsOf(DisplayEventType::MouseDown);
    const std::vector<DisplayEvent> ups = EventsOf(DisplayEventType::MouseUp);
    ASSERT_EQ(1u, downs.size());
    ASSERT_EQ(1u, ups.size());
    EXPECT_EQ(1, downs[0].window);
    EXPECT_EQ(30, downs[0].x);
    EXPECT_EQ(20, downs[0].y);
    EXPECT_EQ(uint32(B_PRIMARY_MOUSE_BUTTON), downs[0].buttons);
    EXPECT_EQ(30, ups[0].x);
    EXPECT_EQ(20, ups[0].y);
    EXPECT_EQ(0u, ups[0].buttons);

    // X reports the wheel as buttons 4 (away from the user) and 5 (towards the user).
    for (const auto& wheel : {std::make_pair("5", 1.0f), std::make_pair("4", -1.0f)}) {
        fEvents.clear();
        ASSERT_EQ(0, Xdotool({"click", wheel.first}));
        ASSERT_TRUE(PumpUntil([&] { return Has(DisplayEventType::Wheel); })) << wheel.first;
        const std::vector<DisplayEvent> turns = EventsOf(DisplayEventType::Wheel);
        EXPECT_EQ(wheel.second, turns[0].wheelY) << wheel.first;
        EXPECT_TRUE(EventsOf(DisplayEventType::MouseDown).empty()) << wheel.first;
    }

    struct KeyCase
    {
        std::vector<std::string> command;
        // The KeyDowns it gives: key, text, whether Shift and Ctrl are among the modifiers.
        struct Down
        {
            int32 key;
            std::string text;
            bool shift;
            bool command;
        };
        std::vector<Down> downs;
        int32 lastKeyUp;
    };
    const KeyCase cases[] = {
        {{"type", "aB"},
         {{kKeyPrintable + 'a', "a", false, false}, {kKeyPrintable + 'b', "B", true, false}},
         kKeyPrintable + 'b'},
        {{"key", "ctrl+s"}, {{kKeyPrintable + 's', "s", false, true}}, kKeyPrintable + 's'},
        {{"key", "F1"}, {{kKeyF1, bytes_for_key(kKeyF1), false, false}}, kKeyF1},
    };
    for (const KeyCase& test : cases) {
        SCOPED_TRACE(test.command.back());
        fEvents.clear();
        ASSERT_EQ(0, Xdotool(test.command));
        ASSERT_TRUE(PumpUntil([&] {
            for (const DisplayEvent& event : fEvents) {
                if (event.type == DisplayEventType::KeyUp && event.key == test.lastKeyUp)
                    return true;
            }
            return false;
        }));
        const std::vector<DisplayEvent> keys = EventsOf(DisplayEventType::KeyDown);
        ASSERT_EQ(test.downs.size(), keys.size());
        for (size_t i = 0; i < keys.size(); i++) {
            EXPECT_EQ(1, keys[i].window);
            EXPECT_EQ(test.downs[i].key, keys[i].key);
            EXPECT_EQ(test.downs[i].text, keys[i].text);
            EXPECT_EQ(test.downs[i].shift, (keys[i].modifiers & B_SHIFT_KEY) != 0);
            EXPECT_EQ(test.downs[i].command, (keys[i].modifiers & B_COMMAND_KEY) != 0);
        }
    }
}

// A request about a window that has just gone (SDL's wake-up sent to a window being destroyed,
// where a window lies as the window manager tears down its frame, drawing into a window that
// another program destroyed) costs the program nothing, where Xlib's default answer would end
// it; every other error still reaches the handler that was there before.
static int gErrorsPassedOn = 0;

static int count_x_error(Display*, XErrorEvent*)
{
    gErrorsPassedOn++;
    return 0;
}

// What a request is given: a window that has gone, one that exists but is not shown, and the
// root window.
struct Windows
{
    Window gone;
    Window unmapped;
    Window root;
};

// Makes the request on a connection of its own; gives how many errors reached the counting
// handler.
static int ErrorsPassedOnFor(const std::string& displayName,
                             const std::function<void(Display*, const Windows&)>& request)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return -1;
    Windows windows;
    windows.root = DefaultRootWindow(display);
    windows.gone = XCreateSimpleWindow(display, windows.root, 0, 0, 10, 10, 0, 0, 0);
    windows.unmapped = XCreateSimpleWindow(display, windows.root, 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, windows.gone);
    XSync(display, False);
    gErrorsPassedOn = 0;
    request(display, windows);
    XSync(display, False);
    XCloseDisplay(display);
    return gErrorsPassedOn;
}

static void send_to_gone(Display* display, const Windows& windows)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = windows.gone;
    event.xclient.format = 32;
    XSendEvent(display, windows.gone, False, NoEventMask, &event);
}

TEST_F(SdlBackendTest, OnlyErrorsAboutGoneWindowsAreForgiven)
{
    fBackend->Close();
    const XErrorHandler before = XSetErrorHandler(count_x_error);
    std::string error;
    ASSERT_EQ(B_OK, fBackend->Open(error)) << error;
    struct Case
    {
        const char* what;
        std::function<void(Display*, const Windows&)> request;
        int passedOn;
    };
    const Case cases[] = {
        {"an event sent to a gone window", send_to_gone, 0},
        {"mapping a gone window", [](Display* d, const Windows& w) { XMapWindow(d, w.gone); }, 0},
        {"where a gone window lies",
         [](Display* d, const Windows& w) {
             int x = 0, y = 0;
             Window child = 0;
             XTranslateCoordinates(d, w.gone, w.root, 0, 0, &x, &y, &child);
         },
         0},
        {"drawing into a gone window",
         [](Display* d, const Windows& w) {
             GC gc = XCreateGC(d, w.root, 0, nullptr);
             XFillRectangle(d, w.gone, gc, 0, 0, 5, 5);
             XFreeGC(d, gc);
         },
         0},
        {"focusing a window that is not shown",
         [](Display* d, const Windows& w) {
             XSetInputFocus(d, w.unmapped, RevertToParent, CurrentTime);
         },
         0},
        {"the name of an atom that does not exist",
         [](Display* d, const Windows&) { XFree(XGetAtomName(d, Atom(0x7ffffff0))); }, 1},
        {"freeing a window as a pixmap",
         [](Display* d, const Windows& w) { XFreePixmap(d, Pixmap(w.unmapped)); }, 1},
    };
    for (const Case& each : cases)
        EXPECT_EQ(each.passedOn, ErrorsPassedOnFor(sServer->DisplayName(), each.request))
            << each.what;
    // Also once SDL has quit and put back the handler it found, since the answers to its last
    // requests are read as it closes its connections.
    fBackend->Close();
    EXPECT_EQ(0, ErrorsPassedOnFor(sServer->DisplayName(), send_to_gone));
    XSetErrorHandler(before);
    ASSERT_EQ(B_OK, fBackend->Open(error)) << error;
}

// Waits until no event has come for a while, then lets another thread wake the backend; true
// when the wake ended the long wait that followed, not its time running out.
static bool WakeEndsAWait(Backend& backend)
{
    const bigtime_t kLongWait = 60 * 1000000LL;
    std::vector<DisplayEvent> events;
    const bigtime_t quietDeadline = system_time() + bigtime_t(kDeadline * 1000000);
    do {
        events.clear();
        backend.WaitEvents(300000, events);
    } while (!events.empty() && system_time() < quietDeadline);

    std::thread waker([&] {
        for (int i = 0; i < 100; i++)
            backend.Wake();
    });
    const bigtime_t start = system_time();
    backend.WaitEvents(kLongWait, events);
    const bigtime_t waited = system_time() - start;
    waker.join();
    return waited < kLongWait / 2;
}

// A window that another program destroys (as xdotool windowclose does) is closed as by its
// close box, once, and the backend goes on: what is still asked of that window ends nothing, a
// Wake still ends a wait (SDL would send its wake-up to the gone window), the window's own
// destruction returns, and a new window shows as before.
TEST_F(SdlBackendTest, AWindowDestroyedByAnotherProgramIsClosed)
{
    Geometry window;
    ASSERT_NO_FATAL_FAILURE(ShowWindow("sdl-destroyed", window));
    fEvents.clear();
    ASSERT_EQ(0, Xdotool({"windowclose", std::to_string(window.xid)}));
    ASSERT_TRUE(PumpUntil([&] { return Has(DisplayEventType::CloseRequested); }));

    std::vector<uint32> pixels(200 * 100, 0xff102030);
    PixelBuffer buffer{pixels.data(), 200, 100, 200};
    fBackend->Present(1, buffer, {{0, 0, 199, 99}});
    fBackend->MoveWindow(1, 70, 80);
    fBackend->RaiseWindow(1);
    EXPECT_TRUE(WakeEndsAWait(*fBackend)) << "the wait ran out instead of being woken";
    EXPECT_EQ(1u, EventsOf(DisplayEventType::CloseRequested).size());
    fBackend->DestroyWindow(1);

    fEvents.clear();
    ASSERT_NO_FATAL_FAILURE(ShowWindow("sdl-after", window));
    EXPECT_TRUE(PresentUntil(
        [&] {
            fBackend->Present(1, buffer, {{0, 0, 199, 99}});
        },
        window.x + 100, window.y + 50, 0x102030));
}

TEST_F(SdlBackendTest, WakeFromAnotherThreadEndsAWait)
{
    Geometry window;
    ASSERT_NO_FATAL_FAILURE(ShowWindow("sdl-wake", window));
    // More than one round: a burst of Wakes is merged into one event, and the next burst must
    // still get through.
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(WakeEndsAWait(*fBackend)) << "the wait ran out instead of being woken";
    }
}

TEST_F(SdlBackendTest, TextPutOnTheClipboardComesBack)
{
    Geometry window;
    ASSERT_NO_FATAL_FAILURE(ShowWindow("sdl-clipboard", window));
    fBackend->SetClipboardText("Crosshair \xc3\xa9");
    EXPECT_EQ("Crosshair \xc3\xa9", fBackend->ClipboardText());
}
