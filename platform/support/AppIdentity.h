// What the running program tells the platform about itself before it makes its application:
// the folder its caches, data and settings go in, the prefix of its environment settings, the
// section its resources live in, and its document types with the rules that recognise them.
#pragma once

#include <string>
#include <vector>

struct AppIdentity
{
    // A document type of the program, recognised by its leaf name or by its first bytes.
    struct DocumentType
    {
        std::string type;   // the MIME type, "text/x-example"
        std::string glob;   // a leaf name pattern for fnmatch, "*.example"; empty for none
        std::string header; // the bytes a document starts with (NULs allowed); empty for none
    };

    std::string name;              // shown in the platform's own messages
    std::string folder;            // under the user's cache, data and settings folders
    std::string environmentPrefix; // "PREFIX" for settings named PREFIX_DISPLAY...
    std::string resourceSection;   // the ELF section that holds an executable's resources
    std::string buildTree;         // the build's folder: a program run from it reads its share/doc
    std::vector<DocumentType> documents; // content rules are tried in this order, then globs
};

// Hands the program's identity to the platform. Call it while the program is still one thread,
// before the application object is made; the platform reads it from then on without a lock.
void set_app_identity(const AppIdentity& identity);

// The identity the program gave. Until one is given: the executable's own name as name and
// folder, that name in upper case as the prefix, "<name>_resources" as the section, no build tree
// and no documents.
const AppIdentity& app_identity();

// The program's environment setting PREFIX_<setting>, or null when it is unset.
const char* app_setting(const char* setting);
