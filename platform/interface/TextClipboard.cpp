// Text on the clipboard, shared with the other programs of the desktop.
#include "platform/interface/TextClipboard.h"

#include <mutex>

#include "platform/display/DisplayServer.h"

namespace {

std::mutex sLock;
std::string sText;

} // namespace

void set_clipboard_text(const std::string& text)
{
    if (DisplayServer* server = DisplayServer::Running()) {
        server->SetClipboardText(text);
        return;
    }
    std::lock_guard<std::mutex> guard(sLock);
    sText = text;
}

std::string clipboard_text()
{
    if (DisplayServer* server = DisplayServer::Running())
        return server->ClipboardText();
    std::lock_guard<std::mutex> guard(sLock);
    return sText;
}
