// How a window routes input: the view under the pointer, transits, the focus and keyboard
// navigation, shortcuts, and the outline that follows the pointer while a view tracks it.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/KeyCodes.h"
#include "platform/display/WindowLink.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenuBar.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/MenuTracker.h"

namespace {

// Packs a key and its modifiers into one map key: the lower-case character in the upper 32 bits,
// the modifiers in the lower. 'S' (83) and 's' (115) both give 115 << 32, so case doesn't matter.
// Command and every other modifier outside the mask are dropped, so callers may pass a message's
// modifiers as they come.
uint64 ShortcutKey(uint32 key, uint32 modifiers)
{
    const uint32 relevant = modifiers & (B_SHIFT_KEY | B_OPTION_KEY | B_CONTROL_KEY);
    return (uint64(std::tolower(int(key))) << 32) | relevant;
}

} // namespace

// Walks down from the top view, one level a turn, with the point converted to each view's own
// coordinates on the way. The top view itself is never returned: a point that no shown child holds
// gives null.
BView* BWindow::FindView(BPoint point) const
{
    BView* found = nullptr;
    BView* view = fTopView;
    BPoint local = point;
    for (;;) {
        BView* next = nullptr;
        // Later children lie over earlier ones.
        for (int32 i = view->CountChildren() - 1; i >= 0; i--) {
            BView* child = view->ChildAt(i);
            if (child->fHideLevel == 0 && child->Frame().Contains(local)) {
                next = child;
                break;
            }
        }
        if (next == nullptr)
            return found;
        local = next->ConvertFromParent(local);
        found = view = next;
    }
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
    // Removing first deletes the message of an earlier shortcut with the same key, which a plain
    // overwrite would leak. With a null message this call only removes.
    RemoveShortcut(key, modifiers);
    if (message != nullptr)
        fShortcuts[ShortcutKey(key, modifiers)] = Shortcut{message, target};
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
    auto found = fShortcuts.find(ShortcutKey(key, modifiers));
    if (found == fShortcuts.end())
        return;
    // The map owns its messages, so the message is deleted before its entry goes.
    delete found->second.message;
    fShortcuts.erase(found);
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers) const
{
    return fShortcuts.count(ShortcutKey(key, modifiers)) != 0;
}

void BWindow::DispatchMouse(BMessage* message)
{
    BPoint where;
    message->FindPoint("where", &where);
    int32 buttons = 0;
    message->FindInt32("buttons", &buttons);
    const bool exited = message->GetBool("_exited", false);
    // A pointer that has left the window is over no view, whatever position the message carries.
    BView* under = exited ? nullptr : FindView(where);

    switch (message->what) {
    case B_MOUSE_DOWN:
        // The old grab is dropped before the hook runs, so a grab set during MouseDown stays in
        // force.
        fMouseGrab = nullptr;
        fLastMouseMoved = under;
        if (under != nullptr)
            under->MouseDown(under->ConvertFromWindow(where));
        return;
    case B_MOUSE_UP: {
        // The release goes to the grabbing view even when the pointer is elsewhere. The target is
        // picked before the grab is cleared, and the grab lasts until no button is down.
        BView* target = fMouseGrab != nullptr ? fMouseGrab : under;
        if (buttons == 0)
            fMouseGrab = nullptr;
        if (target != nullptr)
            target->MouseUp(target->ConvertFromWindow(where));
        return;
    }
    default:
        break;
    }

    BView* last = fLastMouseMoved;
    // Stored before any hook runs, so that hooks already see the new view through
    // LastMouseMovedView.
    fLastMouseMoved = under;
    if (BView* grab = fMouseGrab) {
        // With a grab, only the grabbing view hears of moves, and the transit compares where the
        // pointer was with where it is. Going from the grabbing view to a sibling gives
        // B_EXITED_VIEW, and the next move outside gives B_OUTSIDE_VIEW.
        uint32 transit;
        if (under == grab)
            transit = last == grab ? B_INSIDE_VIEW : B_ENTERED_VIEW;
        else
            transit = last == grab ? B_EXITED_VIEW : B_OUTSIDE_VIEW;
        grab->MouseMoved(grab->ConvertFromWindow(where), transit, nullptr);
        return;
    }
    if (under != last) {
        if (last != nullptr)
            last->MouseMoved(last->ConvertFromWindow(where), B_EXITED_VIEW, nullptr);
        // The exit hook may have changed the tree: look again.
        under = fLastMouseMoved;
        if (under != nullptr)
            under->MouseMoved(under->ConvertFromWindow(where), B_ENTERED_VIEW, nullptr);
    } else if (under != nullptr) {
        under->MouseMoved(under->ConvertFromWindow(where), B_INSIDE_VIEW, nullptr);
    }
}

void BWindow::DispatchKey(BMessage* message)
{
    const char* bytes = "";
    message->FindString("bytes", &bytes);
    const int32 length = int32(strlen(bytes));
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);

    if (message->what == B_KEY_UP) {
        if (fFocus != nullptr)
            fFocus->KeyUp(bytes, length);
        return;
    }
    // Menu items are asked before the window's own shortcuts. A Command key that neither takes
    // goes on as an ordinary key to the focus view.
    if ((modifiers & B_COMMAND_KEY) != 0 &&
        (HandleMenuShortcut(message) || HandleShortcut(message)))
        return;
    // F10 opens the first menu, so that every item can be reached from the keyboard.
    if (message->GetInt32("key", 0) == kKeyF1 + 9 &&
        (modifiers & (B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0 &&
        fKeyMenuBar != nullptr && !fKeyMenuBar->IsHidden()) {
        fKeyMenuBar->fTracker->OpenFirst();
        return;
    }
    if (length == 1 && bytes[0] == B_ENTER && fDefaultButton != nullptr &&
        !fDefaultButton->IsHidden() && fDefaultButton->IsEnabled()) {
        fDefaultButton->KeyDown(bytes, length);
        return;
    }
    // Tab moves the focus from here only when no view has it; otherwise the focus view gets the
    // Tab in its KeyDown.
    if (fFocus != nullptr) {
        fFocus->KeyDown(bytes, length);
    } else if (length == 1 && bytes[0] == B_TAB && (modifiers & B_COMMAND_KEY) == 0) {
        Navigate(nullptr, (modifiers & B_SHIFT_KEY) == 0);
    }
}

bool BWindow::HandleShortcut(BMessage* message)
{
    const char* bytes = "";
    message->FindString("bytes", &bytes);
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    if (bytes[0] == '\0' || bytes[1] != '\0')
        return false;
    // The cast through uint8 keeps a byte above 127 from turning into a huge key by sign extension
    // where char is signed.
    auto found = fShortcuts.find(ShortcutKey(uint8(bytes[0]), uint32(modifiers)));
    if (found == fShortcuts.end())
        return false;
    BHandler* target = found->second.target != nullptr ? found->second.target : this;
    if (target->Looper() == this)
        PostMessage(found->second.message, target);
    else
        BMessenger(target).SendMessage(found->second.message);
    return true;
}

bool BWindow::HandleMenuShortcut(BMessage* message)
{
    const char* bytes = "";
    message->FindString("bytes", &bytes);
    if (fKeyMenuBar == nullptr || bytes[0] == '\0' || bytes[1] != '\0')
        return false;
    BMenuItem* item =
        fKeyMenuBar->FindShortcut(uint8(bytes[0]), uint32(message->GetInt32("modifiers", 0)));
    if (item == nullptr)
        return false;
    // The shortcut of a disabled item does nothing, and nothing else either.
    if (item->IsEnabled() && item->Submenu() == nullptr)
        item->Fire();
    return true;
}

void BWindow::SetFocus(BView* view)
{
    BView* old = fFocus;
    if (old == view)
        return;
    // Changed before the old view is told, so that the window already names the new focus while
    // MakeFocus(false) runs. The new view isn't called from here.
    fFocus = view;
    if (old != nullptr)
        old->MakeFocus(false);
}

void BWindow::Navigate(BView* from, bool forward)
{
    // Depth first through the window's views, wrapping at the ends, to the next shown view
    // that takes part in keyboard navigation.
    std::vector<BView*> views;
    for (int32 i = 0; i < fTopView->CountChildren(); i++)
        CollectViews(fTopView->ChildAt(i), views);
    if (views.empty())
        return;
    const int32 count = int32(views.size());
    int32 start = int32(std::find(views.begin(), views.end(), from) - views.begin());
    // A null or unknown view starts just outside the list, so the first step lands on index 0
    // going forward or on the last view going back.
    if (start == count)
        start = forward ? -1 : count;
    // Taking count steps ends on the starting view itself, so the search stops even when no other
    // view qualifies.
    for (int32 step = 1; step <= count; step++) {
        // The added count keeps the index from going negative: with 4 views, one step back from 0
        // gives (-1 % 4 + 4) % 4 = 3.
        const int32 index = ((start + (forward ? step : -step)) % count + count) % count;
        BView* view = views[size_t(index)];
        if ((view->Flags() & B_NAVIGABLE) != 0 && !view->IsHidden()) {
            if (view != from)
                view->MakeFocus(true);
            return;
        }
    }
}

void BWindow::BeginTracking(BRect rect, uint32 how)
{
    // An outline still on screen must be inverted away before its rectangle is overwritten below,
    // or it would stay in the pixels.
    EndTracking();
    BPoint pointer;
    fLink->GetMouse(&pointer, nullptr);
    fTracking.active = true;
    fTracking.how = how;
    fTracking.start = rect;
    fTracking.anchor = pointer;
    fTracking.drawn = rect;
    InvertOutline(rect);
}

void BWindow::MoveTrackingOutline(BPoint pointer)
{
    if (!fTracking.active)
        return;
    BRect next = fTracking.start;
    // The left top corner stays put and the rectangle can't turn inside out: with left at 20, a
    // pointer at x = 5 gives right = 20.
    if (fTracking.how == B_TRACK_RECT_CORNER) {
        next.right = std::max(pointer.x, next.left);
        next.bottom = std::max(pointer.y, next.top);
    } else {
        // The offset is taken from the start, not from the last outline: an anchor of (50, 50) and
        // a pointer at (60, 45) shift the starting rectangle by (10, -5).
        next.OffsetBy(pointer.x - fTracking.anchor.x, pointer.y - fTracking.anchor.y);
    }
    if (next == fTracking.drawn)
        return;
    InvertOutline(fTracking.drawn);
    fTracking.drawn = next;
    InvertOutline(next);
}

void BWindow::EndTracking()
{
    if (!fTracking.active)
        return;
    fTracking.active = false;
    InvertOutline(fTracking.drawn);
}

void BWindow::InvertOutline(BRect rect)
{
    // Inverting the outline's pixels twice gives them back, so the outline is taken away by
    // drawing it again in the same place.
    const clipping_rect edges = pixels_of(rect);
    if (!is_valid(edges))
        return;
    // The lock is held over both the pixel changes and the dirty record.
    fLink->LockPixels();
    PixelBuffer buffer = fLink->Pixels();
    // Each unit of the outline is a block of the framebuffer's pixels at the interface scale.
    const int32 scale = fLink->Scale();
    auto invert = [&](int32 x, int32 y) {
        for (int32 row = y * scale; row < (y + 1) * scale; row++) {
            for (int32 column = x * scale; column < (x + 1) * scale; column++) {
                // The outline may reach past the framebuffer, so each pixel is checked on its own.
                if (column >= 0 && row >= 0 && column < buffer.width && row < buffer.height)
                    buffer.pixels[size_t(row) * size_t(buffer.stride) + size_t(column)] ^=
                        0x00ffffff;
            }
        }
    };
    for (int32 x = edges.left; x <= edges.right; x++) {
        invert(x, edges.top);
        // An outline one unit high has the same top and bottom row; inverting it twice would erase
        // it. The check on the columns below does the same for width.
        if (edges.bottom != edges.top)
            invert(x, edges.bottom);
    }
    // The corners were done with the rows, so the sides leave them out.
    for (int32 y = edges.top + 1; y < edges.bottom; y++) {
        invert(edges.left, y);
        if (edges.right != edges.left)
            invert(edges.right, y);
    }
    // Edges are inclusive, hence the last pixel of the last block: at scale 2, units 10 to 20
    // cover pixels 20 to 41.
    const bool ask = fLink->AddDirty(clipping_rect{edges.left * scale, edges.top * scale,
                                                   edges.right * scale + scale - 1,
                                                   edges.bottom * scale + scale - 1});
    fLink->UnlockPixels();
    // Requested after the pixels are unlocked, and only when AddDirty asks for it.
    if (ask)
        DisplayServer::Get().RequestPresent(fLink->Id());
}

void BWindow::CollectViews(BView* view, std::vector<BView*>& views)
{
    // A parent comes before its children and siblings keep their order, which sets the order of
    // keyboard navigation.
    views.push_back(view);
    for (int32 i = 0; i < view->CountChildren(); i++)
        CollectViews(view->ChildAt(i), views);
}
