// Fills and confirms the file panels of an application under test, as its user would.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/OS.h"
#include "platform/tracker/BFilePanel.h"

class AppRunner;
class BWindow;

// Panels are found among the application's windows, whatever their titles. Every step goes
// through the panel's own views (rows double-clicked, buttons clicked) and waits until the
// application is idle again, so a test sees the reply that the step caused.
class FilePanelDriver
{
public:
    explicit FilePanelDriver(AppRunner& runner);

    // The panel of that mode that shows, once one does; null at the timeout.
    BWindow* WaitForPanel(file_panel_mode mode, bigtime_t timeout = 20000000) const;
    // Moves the panel to the folder; false for anything but a folder.
    bool GoTo(BWindow* panel, const char* folder) const;
    // The rows as the panel lists them, folders with a trailing "/".
    std::vector<std::string> Rows(BWindow* panel) const;
    // Double-clicks the row of that name: a file is chosen (or saved under in a save panel),
    // a folder gone into. False when no row has the name.
    bool Open(BWindow* panel, const char* name) const;
    // Puts the name into a save panel's entry and clicks "Save".
    bool Save(BWindow* panel, const char* name) const;
    // Clicks "Cancel".
    void Cancel(BWindow* panel) const;

private:
    AppRunner& fRunner;
};
