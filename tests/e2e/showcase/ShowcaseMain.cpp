// A window that holds one of every control the program is made of, so that an end-to-end test
// can look at them together on a real display, as a user sees them.
#include <cstring>
#include <string>

#include "document/TallisIdentity.h"
#include "kit/ActionView.h"
#include "kit/LibEditEntry.h"
#include "kit/LibEditFrame.h"
#include "kit/LibEditReal.h"
#include "kit/LibListView.h"
#include "kit/LibWindow.h"
#include "kit/MainMenuBar.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BBox.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BScrollBar.h"
#include "platform/interface/BScrollView.h"
#include "platform/interface/BStringItem.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BWindow.h"
#include "platform/tracker/BFilePanel.h"
#include "platform/tracker/BRefFilter.h"

namespace {

// The size of the window's content. The menu bar comes out of this height, so the panel below it
// is shorter than kHeight.
const float kWidth = 480;
const float kHeight = 320;

// A list whose rows the user can drag into another order.
class ReorderList : public LibListView
{
public:
    ReorderList(BRect frame) : LibListView(frame, "cursors") {}
    // A list's items belong to whoever added them: this one's are its own.
    ~ReorderList() override
    {
        // Deleting from the last row down keeps the remaining indexes valid. An empty list starts
        // at -1 and skips the loop.
        for (int32 i = CountItems() - 1; i >= 0; i--)
            delete RemoveItem(i);
    }

    void ItemReordered(const int32& from, const int32& to) override
    {
        // The item is taken out first, so "to" counts rows in the shortened list. Moving Hand from
        // 1 to 3 leaves Arrow, IBeam, Crosshair, and adding at 3 puts it right after Crosshair.
        // RemoveItem hands the item back undeleted, which lets the same object go in again.
        BListItem* item = RemoveItem(from);
        AddItem(item, to);
        Select(to);
    }
};

// The order matters: row 3, Crosshair, is the one selected below, and it matches the text of the
// name field and of the Clear question.
const char* const kCursorNames[] = {"Arrow",  "Hand",   "IBeam",  "Crosshair", "Pencil",
                                    "Eraser", "Bucket", "Zoom",   "Move",      "Resize",
                                    "Watch1", "Watch2", "Watch3", "Watch4",    "Forbidden"};

class ShowcaseWindow : public BWindow
{
public:
    ShowcaseWindow()
        : BWindow(LibRect(120, 120, kWidth, kHeight), "Controls", B_TITLED_WINDOW,
                  B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
    {
        MainMenuBar* bar = new MainMenuBar(this, true, false);
        bar->MakeAppIconMenuCurrent();
        // AddMenuItem names no menu: items go to the menu made current last, so the order of these
        // calls is the layout. The target be_app must already exist, which holds because the
        // window is made in ReadyToRun.
        bar->AddMenuItem("About Tallis...", 'SABT', 0, 0, be_app);
        bar->AddMenuItem("Help...", 'Help', 0, 0, be_app);
        bar->AddSeparator();
        bar->AddMenuItem("Quit", B_QUIT_REQUESTED, 'Q', 0, be_app);
        bar->AddMenu("File");
        bar->AddMenuItem("New", 'NEWD', 'N', 0, nullptr);
        bar->AddMenuItem("Open...", 'OPEN', 'O', 0, nullptr);
        bar->AddSeparator();
        bar->AddMenuItem("Save", 'SAVE', 'S', 0, nullptr);
        bar->AddMenuItem("Save As...", 'SAVA', 'S', B_SHIFT_KEY, nullptr);
        bar->AddMenuItem("Generate", 1000, 'G', 0, nullptr);
        bar->AddSeparator();
        bar->AddMenuItem("Close", 'CLSD', 'W', 0, nullptr);
        bar->AddMenu("Edit");
        bar->AddMenuItem("Cut", 2001, 'X', 0, nullptr);
        bar->AddMenuItem("Copy", 2002, 'C', 0, nullptr);
        bar->AddMenuItem("Paste", 2003, 'V', 0, nullptr);
        // Items are disabled by their command, so this has to follow the calls that add them: 1000
        // is Generate, 2003 is Paste.
        bar->Disable(1000);
        bar->Disable(2003);
        AddChild(bar);

        // One line is left below the bar. With a bar 18 high the panel starts at 19 and is 301
        // high, which ends it at 320, the window's height.
        const float menuHeight = bar->MenuHeight() + 1;
        BView* panel = new BView(LibRect(0, menuHeight, kWidth, kHeight - menuHeight), "panel",
                                 B_FOLLOW_ALL, B_WILL_DRAW);
        panel->SetViewColor(216, 216, 216);
        AddChild(panel);

        const float top = 10;
        BBox* box = new BBox(LibRect(10, top, 220, 150), "cursor");
        box->SetLabel("Cursor");
        panel->AddChild(box);

        // The entry is made at the origin because its frame is what gets moved into place; the
        // step field below works the same way.
        LibEditEntry* name =
            new LibEditEntry(BPoint(0, 0), 120, "name", B_FOLLOW_LEFT | B_FOLLOW_TOP);
        name->SetMaxChars(30, 'W');
        name->SetText("Crosshair");
        LibEditFrame* nameFrame = new LibEditFrame(name, "nameFrame", "Name", 50, B_FANCY_BORDER);
        nameFrame->MoveTo(BPoint(12, 24));
        box->AddChild(nameFrame);

        LibEditReal* step =
            new LibEditReal(BPoint(0, 0), "step", 3, 1, B_FOLLOW_LEFT | B_FOLLOW_TOP);
        // The range is set before the value, and 0.1 lies inside it.
        step->SetMinMax(0.05, 2.0);
        step->SetValue(0.1);
        LibEditFrame* stepFrame = new LibEditFrame(step, "stepFrame", "Step", 50, B_FANCY_BORDER);
        stepFrame->MoveTo(BPoint(12, 50));
        box->AddChild(stepFrame);

        BCheckBox* grid =
            new BCheckBox(LibRect(12, 80, 180, 18), "grid", "Show the grid", new BMessage('grid'));
        grid->SetValue(B_CONTROL_ON);
        box->AddChild(grid);
        BCheckBox* snap =
            new BCheckBox(LibRect(12, 102, 180, 18), "snap", "Snap to cells", new BMessage('snap'));
        snap->SetEnabled(false);
        box->AddChild(snap);

        BStringView* note =
            new BStringView(LibRect(12, 124, 190, 16), "note", "16 x 16 pixels, one bit deep");
        box->AddChild(note);

        // The scroll view puts its border and bar outside the list's rectangle. The 2 extra units
        // leave room for the fancy border, so its top edge lines up with the box.
        ReorderList* list = new ReorderList(LibRect(242, top + 2, 220, 200));
        for (const char* cursor : kCursorNames)
            list->AddItem(new BStringItem(cursor));
        BScrollView* scroller = new BScrollView("scroller", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0,
                                                false, true, B_FANCY_BORDER);
        panel->AddChild(scroller);
        // The scroll bar exists only once the scroll view has been built around the list, so this
        // cannot move up.
        list->AllowReorder(true, scroller->ScrollBar(B_VERTICAL));
        list->Select(3);

        BButton* clear =
            new BButton(LibRect(10, top + 160, 100, 20), "clear", "Clear", new BMessage('clr '));
        panel->AddChild(clear);
        BButton* test =
            new BButton(LibRect(120, top + 160, 100, 20), "test", "Test", new BMessage('test'));
        test->SetEnabled(false);
        panel->AddChild(test);

        // The place is in the panel's coordinates, hence the menu height is subtracted: with 19 it
        // is 320 - 19 - 40 = 261, and the strip ends at the panel's bottom, 301.
        ActionView* actions = new ActionView(LibRect(0, kHeight - menuHeight - 40, kWidth, 40),
                                             "actions", 2, 80, B_HORIZONTAL);
        panel->AddChild(actions);
        actions->CreateButton(0, "cancel", "Cancel", 'cncl');
        actions->CreateButton(1, "animate", "Animate", 'anim');
        actions->MakeDefault();
        // Focus can only be taken by a view that is attached to a window, so this comes after the
        // box and the panel have been added.
        name->MakeFocus(true);
    }

    // The panel holds a pointer to fFilter. Deleting it here, before the members are destroyed,
    // keeps that pointer valid for the panel's whole life. If Open... was never chosen, fPanel is
    // null and nothing happens.
    ~ShowcaseWindow() override { delete fPanel; }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == 'OPEN') {
            ShowOpenPanel();
            return;
        }
        if (message->what == 'PANO') {
            // The chosen file's name goes into the title, where a test can read it.
            entry_ref ref;
            // Choosing A.tals makes the title "Controls: A.tals"; a message without a ref leaves
            // the title as it was.
            if (message->FindRef("refs", &ref) == B_OK)
                SetTitle((std::string("Controls: ") + ref.name).c_str());
            return;
        }
        // The trailing space is part of the four-character code and must match the Clear button's
        // message. Everything not handled here has to reach BWindow.
        if (message->what != 'clr ') {
            BWindow::MessageReceived(message);
            return;
        }
        // Asked from the window's own thread, as the program's questions are.
        BAlert* alert = new BAlert("Clear", "Clear the image and the mask of 'Crosshair'?",
                                   "Cancel", "Clear", nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
        // Button 0 is Cancel, so Escape answers the question without clearing.
        alert->SetShortcut(0, B_ESCAPE);
        // Go() without an invoker returns only once a button is pressed, and the alert then
        // deletes itself, so it must not be touched or deleted afterwards.
        alert->Go();
    }

    bool QuitRequested() override
    {
        // Closing a window does not by itself end the application's loop, so the application is
        // asked to quit as well.
        be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }

private:
    // Lists the documents of the home folder, the way the program's own open panel does.
    class DocumentFilter : public BRefFilter
    {
    public:
        bool Filter(const entry_ref*, BNode*, struct stat*, const char* mimeType) override
        {
            // Only an exact match of the type lists an entry.
            return strcmp(mimeType, "text/x-tals") == 0;
        }
    };

    void ShowOpenPanel()
    {
        // The panel is made at the first request and then shown again each time. The reply message
        // makes a choice arrive as 'PANO' in MessageReceived above.
        if (fPanel == nullptr) {
            BMessenger self(this);
            BMessage reply('PANO');
            fPanel =
                new BFilePanel(B_OPEN_PANEL, &self, nullptr, B_FILE_NODE, false, &reply, &fFilter);
        }
        fPanel->Show();
    }

    DocumentFilter fFilter;
    BFilePanel* fPanel = nullptr;
};

class ShowcaseApp : public BApplication
{
public:
    ShowcaseApp() : BApplication("application/x-vnd.Plumbrook.TALS-showcase") {}

    // No pointer is kept, since a window deletes itself when it quits.
    void ReadyToRun() override { (new ShowcaseWindow())->Show(); }
};

} // namespace

int main()
{
    // The identity is set before the application object exists, so code run by its constructor or
    // its window already finds it.
    set_app_identity(tallis_identity());
    ShowcaseApp app;
    app.Run();
    return 0;
}
