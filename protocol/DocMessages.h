// The document framework's messages: every code that the application, its document windows,
// their file panels and the about and system boxes exchange, and the names of their fields.
#pragma once

#include "platform/support/SupportDefs.h"

// The framework's codes are four characters; the program's own are plain integers
// (protocol/CursorMessages.h). The kit's own messages (LibWindow::kPopRequest to a window, the
// help request of Shift+F1 to the application) and the link's report of an address it could not
// show (kWebLinkFailed) belong to those libraries, below the framework, and are declared there.
namespace msg {

// The application-icon menu, to the application.
inline constexpr uint32 kAboutCommand = 'SABT';
inline constexpr uint32 kHelpCommand = 'Help';
inline constexpr uint32 kSystemCommand = 'SSYS';

// The about box and the system window, to the application as they close.
inline constexpr uint32 kAboutClosed = 'ABTQ';
inline constexpr uint32 kSystemClosed = 'SYSQ';

// New, to the application; Open..., to the document window, which hands it on to the
// application; the open panel's reply to the application ("panel").
inline constexpr uint32 kNewCommand = 'NEWD';
inline constexpr uint32 kOpenCommand = 'OPEN';
inline constexpr uint32 kOpenPanelCommand = 'PANO';

// The File menu and the save panel's reply ("panel"), to the document window.
inline constexpr uint32 kCloseCommand = 'CLSD';
inline constexpr uint32 kSaveCommand = 'SAVE';
inline constexpr uint32 kSaveAsCommand = 'SAVA';
inline constexpr uint32 kSavePanelCommand = 'PANS';

// A document window to the application ("index"): it agreed to close, and waits to be quit;
// or a close was asked for and it stays (the user cancelled, or a save did not happen), so
// that Quit may ask the next one.
inline constexpr uint32 kDocumentClosed = 'DOCQ';
inline constexpr uint32 kCloseDeclined = 'DOCN';

// int32: the document id, in every message that names a document.
inline constexpr const char* kFieldIndex = "index";
// int32: the number of the file panel that replies, so that a reply of a panel that was
// replaced is recognised.
inline constexpr const char* kFieldPanel = "panel";

} // namespace msg
