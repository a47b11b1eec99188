// The desktop's typing of a node: its MIME type and its preferred application.
#pragma once

#include "platform/storage/BNode.h"

// Both live in extended attributes under the freedesktop names "user.mime_type" and
// "user.preferred_app", as the plain strings other desktop programs read: they are written
// without the type header that BNode::WriteAttr adds.
class BNodeInfo
{
public:
    BNodeInfo();
    BNodeInfo(BNode* node);
    ~BNodeInfo() = default;

    // The node stays the caller's and must outlive this object.
    status_t SetTo(BNode* node);
    status_t InitCheck() const;

    // The type buffer holds B_MIME_TYPE_LENGTH characters. A node without a type attribute is
    // typed by the sniffing rules; B_ENTRY_NOT_FOUND when none matches.
    status_t GetType(char* type) const;
    // A null type removes the type. Fails with a status (and changes nothing) where the file
    // system keeps no attributes; callers that save files ignore that.
    status_t SetType(const char* type);

    status_t GetPreferredApp(char* signature, app_verb verb = B_OPEN) const;
    status_t SetPreferredApp(const char* signature, app_verb verb = B_OPEN);

private:
    status_t ReadString(const char* name, char* buffer) const;
    status_t WriteString(const char* name, const char* value);

    BNode* fNode;
};
