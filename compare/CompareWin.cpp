// The comparison window: its layout, the warnings' texts, the legend's toggles and the keys and
// controls of the switch test.
#include "compare/CompareWin.h"

#include <algorithm>
#include <cmath>

#include "colors/ColorConstants.h"
#include "compare/HotSpotLegend.h"
#include "compare/HotSpotOverlay.h"
#include "compare/SwitchArea.h"
#include "kit/LibEditFrame.h"
#include "kit/LibEditReal.h"
#include "model/CursorWarnings.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BListView.h"
#include "platform/interface/BScrollView.h"
#include "platform/interface/BStringItem.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/InterfaceDefs.h"
#include "protocol/CursorMessages.h"

namespace {

// Copies the cursors it is given into one list, from which the overlay, the legend and the
// warnings are built. A click in the legend comes back as a message that flips a cursor's shown
// flag and brings the overlay, the row and the switch test up to date. The overlay and the
// legend's rows hold references into that list, so it must not grow or shrink once they exist. The
// switch area asks the window for its interval as a test begins, and the window passes Space on to
// it.
const uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;

// Colours far apart from each other and from the hot spot's red mark.
const rgb_color kPalette[] = {
    {0, 90, 220, 255},  {0, 150, 60, 255},   {240, 130, 0, 255}, {150, 40, 200, 255},
    {0, 160, 170, 255}, {200, 40, 140, 255}, {120, 80, 30, 255}, {90, 90, 90, 255},
};

const char* WarningText(const CursorWarnings::Kind& kind)
{
    switch (kind) {
    case CursorWarnings::kNothingOpaque:
        return "no opaque pixel";
    case CursorWarnings::kHotSpotTransparent:
        return "hot spot on a transparent pixel";
    case CursorWarnings::kHotSpotOnEdge:
        return "hot spot on the grid's edge, away from the drawing";
    case CursorWarnings::kHiddenImageBits:
        return "image bits where the mask is clear (never shown)";
    }
    return "";
}

BStringView* MakeCaption(BRect frame, const char* name, const char* text)
{
    BStringView* caption = new BStringView(frame, name, text, kFollow, B_WILL_DRAW);
    caption->SetFontSize(12);
    return caption;
}

} // namespace

// The index wraps round the palette: 9 % 8 is 1, so the tenth cursor has the second cursor's
// colour.
rgb_color CompareWin::ColorOf(const size_t& index)
{
    return kPalette[index % (sizeof kPalette / sizeof kPalette[0])];
}

CompareWin::CompareWin(BWindow* documentWindow, const std::vector<Cursor>& cursors)
    : LibWindow(BRect(0, 0, 440, 470), "Compare Hot Spots", B_TITLED_WINDOW_LOOK,
                B_FLOATING_SUBSET_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE,
                B_CURRENT_WORKSPACE),
      fOverlay(nullptr), fLegend(nullptr), fWarnings(nullptr), fSwitch(nullptr), fTimed(nullptr),
      fInterval(nullptr)
{
    fCursors.reserve(cursors.size());
    // The list must be complete before the legend is built, since a later push_back could move the
    // elements its rows refer to.
    for (size_t i = 0; i < cursors.size(); i++)
        fCursors.push_back(ComparedCursor{cursors[i].name, cursors[i].block, ColorOf(i), true});

    Lock();
    // The window floats above its document: a click on the document (to pick another cursor
    // to edit, say) must not hide it.
    if (documentWindow != nullptr)
        AddToSubset(documentWindow);

    BView* background = new BView(Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
    background->SetViewColor(lib_nearest_system_color(grey_color));
    AddChild(background);

    fOverlay = new HotSpotOverlay(BRect(10, 10, 265, 265), fCursors);
    background->AddChild(fOverlay);

    fLegend = new HotSpotLegend(BRect(277, 11, 414, 264), fCursors);
    background->AddChild(
        new BScrollView("legend_scroll", fLegend, kFollow, 0, false, true, B_FANCY_BORDER));

    background->AddChild(MakeCaption(BRect(10, 272, 200, 287), "warnings_text", "Warnings:"));
    fWarnings = new BListView(BRect(11, 291, 414, 350), "warnings", B_SINGLE_SELECTION_LIST,
                              kFollow, B_WILL_DRAW | B_FRAME_EVENTS);
    fWarnings->SetFontSize(12);
    // The list is filled once, from every cursor whether shown or not, and a cursor gets one line
    // for each kind that applies to it.
    for (const ComparedCursor& cursor : fCursors) {
        const CursorWarnings warnings = CursorWarnings::Of(cursor.block);
        for (const CursorWarnings::Kind kind : CursorWarnings::kKinds) {
            if (warnings.Has(kind))
                fWarnings->AddItem(
                    new BStringItem((cursor.name + ": " + WarningText(kind)).c_str()));
        }
    }
    // The placeholder is an ordinary row, so Warnings() returns it as a line too.
    if (fWarnings->IsEmpty())
        fWarnings->AddItem(new BStringItem("No warnings"));
    background->AddChild(
        new BScrollView("warnings_scroll", fWarnings, kFollow, 0, false, true, B_FANCY_BORDER));

    BBox* box = new BBox(BRect(10, 362, 430, 460), "switch_box", kFollow,
                         B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
    box->SetLabel("Switch Test");
    box->SetFontSize(12);
    background->AddChild(box);
    fSwitch = new SwitchArea(BRect(10, 20, 220, 88));
    box->AddChild(fSwitch);
    fTimed = new BCheckBox(BRect(232, 22, 410, 37), "timed", "Switch by time",
                           new BMessage(msg::kCompareTimed), kFollow, B_WILL_DRAW | B_NAVIGABLE);
    fTimed->SetFontSize(12);
    box->AddChild(fTimed);
    fInterval = new LibEditReal(BPoint(282, 52), "interval", 4, 0, kFollow);
    // The label gets the width of its bold text, rounded up, plus 9, but at least 40: a text 33.2
    // wide gives 43, one 28 wide gives 40.
    const float labelWidth = std::max(40.0f, std::ceil(be_bold_font->StringWidth("Every")) + 9);
    box->AddChild(
        new LibEditFrame(fInterval, "interval_frame", "Every", labelWidth, B_FANCY_BORDER));
    fInterval->SetMinMax(kMinimumInterval, kMaximumInterval);
    fInterval->SetValue(kFirstInterval);
    box->AddChild(MakeCaption(BRect(330, 54, 360, 69), "interval_unit", "ms"));

    fSwitch->SetIntervalSource([this] { return ChosenInterval(); });
    // Until this call the area has no turns, and its Begin would return without starting a test.
    UpdateTurns();
    Unlock();
}

CompareWin::~CompareWin()
{
    // A BListView does not delete its items, so they are freed here, while the view still exists.
    // Going from the last to the first keeps the remaining indexes valid.
    for (int32 i = fWarnings->CountItems() - 1; i >= 0; i--)
        delete fWarnings->RemoveItem(i);
}

void CompareWin::DispatchMessage(BMessage* message, BHandler* handler)
{
    // Space is taken before the focused view can get it, so it neither types into the interval
    // entry nor flips the check box. It is swallowed during a timed test too, where Next does
    // nothing.
    if (message->what == B_KEY_DOWN && fSwitch->IsActive()) {
        const char* bytes = "";
        message->FindString("bytes", &bytes);
        // Just a single space byte matches; a message without "bytes" leaves the empty string and
        // goes on to the base class.
        if (bytes[0] == B_SPACE && bytes[1] == '\0') {
            fSwitch->Next();
            return;
        }
    }
    LibWindow::DispatchMessage(message, handler);
}

void CompareWin::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case msg::kCompareToggle:
        // A message without the index gives -1, which Toggle ignores.
        Toggle(message->GetInt32(msg::kFieldItem, -1));
        break;
    case msg::kCompareTimed:
        // A test under way starts again at the new pace (or by Space) from its first cursor.
        UpdateTurns();
        break;
    default:
        LibWindow::MessageReceived(message);
        break;
    }
}

bool CompareWin::QuitRequested()
{
    fSwitch->End();
    return true;
}

void CompareWin::Toggle(const int32& index)
{
    if (index < 0 || index >= int32(fCursors.size()))
        return;
    // The flag changes first, because the overlay, the row and the turns all read it afterwards.
    fCursors[size_t(index)].shown = !fCursors[size_t(index)].shown;
    fOverlay->CursorsChanged();
    fLegend->InvalidateItem(index);
    UpdateTurns();
}

std::vector<std::string> CompareWin::Warnings() const
{
    std::vector<std::string> lines;
    // The cast holds because the constructor puts nothing but BStringItem objects into this list.
    for (int32 i = 0; i < fWarnings->CountItems(); i++)
        lines.push_back(static_cast<const BStringItem*>(fWarnings->ItemAt(i))->Text());
    return lines;
}

void CompareWin::UpdateTurns()
{
    // Turns are copies of the shown cursors, so their positions can differ from the list's: with
    // the second of three hidden, turn 1 is the cursor at index 2. SetTurns restarts a running
    // test.
    std::vector<SwitchArea::Turn> turns;
    for (const ComparedCursor& cursor : fCursors) {
        if (cursor.shown)
            turns.push_back(SwitchArea::Turn{cursor.name, cursor.block});
    }
    fSwitch->SetTurns(turns);
}

int32 CompareWin::ChosenInterval()
{
    if (fTimed->Value() == 0)
        return 0;
    // Validate comes before the value is read, so that a number typed out of range cannot reach
    // the animator; 499.6 is then rounded to 500.
    fInterval->Validate();
    return int32(std::lround(fInterval->Value()));
}
