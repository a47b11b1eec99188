// What a document window needs of the application that made it, besides sending it messages.
#pragma once

class BMessenger;
class BPath;
class DocWindow;
class LibString;
struct entry_ref;

// The application hands itself to each document window it makes, as this: the window then
// asks only for what it needs and never has to find out what kind of application it runs in.
// Every call but AppName may come from any thread (a save runs in the window's thread, the
// save panel's name check in the panel's).
class DocumentHost
{
public:
    // The program's name, as the About item shows it.
    virtual const LibString& AppName() const = 0;
    // The oldest window but the one with the id whose file is the path, with a messenger to it
    // (the pointer itself may be gone by the time a window uses it); null for none.
    virtual DocWindow* FileAlreadyOpen(const BPath& path, const long& id,
                                       BMessenger* messenger) = 0;
    // The document's folder becomes the one that the next open panel starts in.
    virtual void RememberFolderOf(const entry_ref& document) = 0;

protected:
    // Never deleted through this interface: the application owns itself.
    ~DocumentHost() = default;
};
