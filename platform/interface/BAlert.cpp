// Alerts: the layout of their text and buttons, their keys, and the wait in Go().
#include "platform/interface/BAlert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BInvoker.h"
#include "platform/app/BMessage.h"
#include "platform/interface/AlertIcon.h"
#include "platform/interface/AlertView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BScreen.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/kernel/LayerThread.h"

namespace {

// A button of the alert was pressed; "which" holds its index.
const uint32 kButtonPressed = '_abp';

const float kMargin = AlertView::kMargin;
const float kMinimumWidth = 310;
const float kUsualButtonWidth = 75;
// A label's button leaves this much room around it.
const float kLabelRoom = 24;
const float kButtonHeight = 24;
const float kButtonGap = 8;
// The extra room that sets the first button apart under offset spacing.
const float kOffsetGap = 24;
const float kTextToButtons = 16;
// The alert grows (up to half the screen) while its text is less than this many times as wide
// as it is high, so long texts read as a block rather than a column.
const float kTextAspect = 3;
const float kGrowStep = 20;

} // namespace

// Where everything of an alert goes, worked out before its window exists. Sizes are in pixels.
struct BAlert::Plan
{
    alert_type type = B_INFO_ALERT;
    std::string text;
    BRect frame;
    std::vector<std::string> lines;
    BPoint textOrigin;
    int32 count = 0;
    const char* labels[3] = {nullptr, nullptr, nullptr};
    BRect buttons[3];

    // The labels end at the first null one.
    Plan(const char* text, const char* button0, const char* button1, const char* button2,
         button_width width, button_spacing spacing, alert_type alertType)
    {
        type = alertType;
        this->text = text != nullptr ? text : "";
        const BFont font(be_plain_font);
        const char* const given[3] = {button0, button1, button2};
        for (int32 i = 0; i < 3 && given[i] != nullptr; i++)
            labels[count++] = given[i];

        float widths[3] = {0, 0, 0};
        float widest = 0;
        for (int32 i = 0; i < count; i++) {
            widths[i] = std::ceil(font.StringWidth(labels[i])) + kLabelRoom;
            widest = std::max(widest, widths[i]);
        }
        float rowWidth = 0;
        for (int32 i = 0; i < count; i++) {
            if (width == B_WIDTH_AS_USUAL)
                widths[i] = std::max(widths[i], kUsualButtonWidth);
            else if (width == B_WIDTH_FROM_WIDEST)
                widths[i] = widest;
            rowWidth += widths[i] + (i > 0 ? kButtonGap : 0);
        }
        const bool offset = spacing == B_OFFSET_SPACING && count > 1;
        if (offset)
            rowWidth += kOffsetGap;

        const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
        const float screenWidth = screen.Width() + 1;
        const float screenHeight = screen.Height() + 1;
        const float widestAlert = std::max(kMinimumWidth, std::floor(screenWidth / 2));
        const float textLeft = type == B_EMPTY_ALERT ? kMargin : 2 * kMargin + AlertIcon::kSize;
        const float lineHeight = AlertView::LineHeight(font);

        float alertWidth = std::max(kMinimumWidth, rowWidth + 2 * kMargin);
        float textHeight = 0;
        for (;;) {
            const float textWidth = alertWidth - textLeft - kMargin;
            lines = AlertView::WrapText(text, font, textWidth);
            textHeight = float(lines.size()) * lineHeight;
            if (alertWidth >= widestAlert || textHeight * kTextAspect <= textWidth)
                break;
            alertWidth = std::min(widestAlert, alertWidth + kGrowStep);
        }

        // A text lower than the picture sits level with its middle.
        const float iconHeight = type == B_EMPTY_ALERT ? 0 : AlertIcon::kSize;
        const float contentHeight = std::max(textHeight, iconHeight);
        textOrigin.Set(textLeft, kMargin + std::floor((contentHeight - textHeight) / 2));
        const float buttonTop = kMargin + contentHeight + kTextToButtons;
        const float alertHeight = buttonTop + kButtonHeight + kMargin;

        // Right to left from the right margin; under offset spacing the first one goes left.
        float right = alertWidth - kMargin - 1;
        for (int32 i = count - 1; i >= 0; i--) {
            float left = right - widths[i] + 1;
            if (i == 0 && offset)
                left = kMargin;
            buttons[i].Set(left, buttonTop, left + widths[i] - 1, buttonTop + kButtonHeight - 1);
            right = left - kButtonGap - 1;
        }

        const float left = screen.left + std::floor((screenWidth - alertWidth) / 2);
        const float top = screen.top + std::max(0.0f, std::floor((screenHeight - alertHeight) / 3));
        frame.Set(left, top, left + alertWidth - 1, top + alertHeight - 1);
    }
};

// The thread in Go() waits on this; the alert hands over the answer as it goes.
struct BAlert::Waiter
{
    std::mutex lock;
    bool done = false;
    int32 result = -1;
    thread_id thread = -1;

    void Finish(int32 index)
    {
        thread_id waiting;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (done)
                return;
            done = true;
            result = index;
            waiting = thread;
        }
        if (waiting >= 0)
            wake_thread(waiting);
    }
};

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : BAlert(title, text, button0, button1, button2, width, B_EVEN_SPACING, type)
{
}

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, button_spacing spacing, alert_type type)
    : BAlert(Plan(text, button0, button1, button2, width, spacing, type), title)
{
}

BAlert::BAlert(const Plan& plan, const char* title)
    : BWindow(plan.frame, title, B_MODAL_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE | B_NOT_MINIMIZABLE),
      fType(plan.type), fText(plan.text),
      fButtonCount(plan.count), fButtons{nullptr, nullptr, nullptr}, fShortcuts{0, 0, 0},
      fView(nullptr), fWaiter(std::make_shared<Waiter>()), fChosen(false)
{
    fView = new AlertView(Bounds(), plan.type, plan.lines, plan.textOrigin);
    AddChild(fView);
    for (int32 i = 0; i < fButtonCount; i++) {
        BMessage* message = new BMessage(kButtonPressed);
        message->AddInt32("which", i);
        const std::string name = "button" + std::to_string(i);
        fButtons[i] = new BButton(plan.buttons[i], name.c_str(), plan.labels[i], message,
                                  B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
        fView->AddChild(fButtons[i]);
    }
    if (fButtonCount > 0) {
        BButton* last = fButtons[fButtonCount - 1];
        last->MakeDefault(true);
        last->MakeFocus(true);
    }
}

BAlert::~BAlert()
{
    fWaiter->Finish(-1);
}

void BAlert::SetShortcut(int32 index, char key)
{
    if (index >= 0 && index < fButtonCount)
        fShortcuts[index] = key;
}

char BAlert::Shortcut(int32 index) const
{
    return index >= 0 && index < fButtonCount ? fShortcuts[index] : 0;
}

BButton* BAlert::ButtonAt(int32 index) const
{
    return index >= 0 && index < fButtonCount ? fButtons[index] : nullptr;
}

int32 BAlert::Go()
{
    // The alert may be gone as soon as it is shown: from here on only the waiter is touched.
    std::shared_ptr<Waiter> waiter = fWaiter;
    {
        std::lock_guard<std::mutex> guard(waiter->lock);
        waiter->thread = find_thread(nullptr);
    }
    Show();
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(waiter->lock);
            if (waiter->done) {
                waiter->thread = -1;
                return waiter->result;
            }
        }
        // Wakes meant for a looper that called Go are taken here too; its loop looks at its
        // queue again before it next waits, so none is lost.
        wait_for_wake(B_INFINITE_TIMEOUT);
    }
}

status_t BAlert::Go(BInvoker* invoker)
{
    fInvoker.reset(invoker);
    Show();
    return B_OK;
}

void BAlert::DispatchMessage(BMessage* message, BHandler* handler)
{
    // The window manager's close box answers as Escape does: with the button that Escape
    // presses, and not at all when there is none.
    if (message->what == B_QUIT_REQUESTED && message->HasInt64("when")) {
        for (int32 i = 0; i < fButtonCount; i++) {
            if (fShortcuts[i] == B_ESCAPE && fButtons[i]->IsEnabled()) {
                Choose(i);
                return;
            }
        }
    }
    if (handler == this && message->what == B_KEY_DOWN) {
        const char* bytes = "";
        message->FindString("bytes", &bytes);
        const int32 modifiers = message->GetInt32("modifiers", 0);
        if (bytes[0] != '\0' && bytes[1] == '\0' && (modifiers & B_COMMAND_KEY) == 0) {
            const int key = std::tolower(uint8(bytes[0]));
            for (int32 i = 0; i < fButtonCount; i++) {
                if (fShortcuts[i] != 0 && std::tolower(uint8(fShortcuts[i])) == key &&
                    fButtons[i]->IsEnabled()) {
                    Choose(i);
                    return;
                }
            }
        }
    }
    BWindow::DispatchMessage(message, handler);
}

void BAlert::MessageReceived(BMessage* message)
{
    if (message->what == kButtonPressed) {
        Choose(message->GetInt32("which", -1));
        return;
    }
    BWindow::MessageReceived(message);
}

void BAlert::Choose(int32 index)
{
    if (fChosen || index < 0 || index >= fButtonCount)
        return;
    fChosen = true;
    if (fInvoker != nullptr && fInvoker->Message() != nullptr) {
        BMessage message(*fInvoker->Message());
        message.AddInt32("which", index);
        fInvoker->Invoke(&message);
    }
    // Hidden before the answer is out, so the caller goes on with the alert off the screen.
    Quit();
    fWaiter->Finish(index);
}
