// One row of a file panel's list: a folder or a file, drawn with a small glyph before its name.
#pragma once

#include <string>

#include "platform/interface/BListItem.h"

class FilePanelItem : public BListItem
{
public:
    FilePanelItem(const std::string& name, bool folder);
    ~FilePanelItem() override;

    const std::string& Name() const { return fName; }
    bool IsFolder() const { return fFolder; }

    // The glyph and the name, on a band of the selection colour while selected (grey when the
    // window is not active), as the other lists of the program draw their rows.
    void DrawItem(BView* owner, BRect frame, bool complete = false) override;
    // As wide as the list and high enough for the font or the glyph, whichever needs more; the
    // name is not measured, so a long listing is sized without laying out its text.
    void Update(BView* owner, const BFont* font) override;

private:
    void DrawFolderGlyph(BView* owner, float left, float top) const;
    void DrawFileGlyph(BView* owner, float left, float top) const;

    std::string fName;
    bool fFolder;
};
