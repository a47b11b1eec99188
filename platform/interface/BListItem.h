// One row of a list view: its size, its selection, enabled and outline state, and its drawing.
#pragma once

#include "platform/support/SupportDefs.h"

#include "platform/support/BRect.h"

class BFont;
class BView;

class BListItem
{
public:
    BListItem(uint32 outlineLevel = 0, bool expanded = true);
    virtual ~BListItem();

    float Height() const { return fHeight; }
    float Width() const { return fWidth; }
    void SetHeight(float height) { fHeight = height; }
    void SetWidth(float width) { fWidth = width; }

    bool IsSelected() const { return fSelected; }
    void Select() { fSelected = true; }
    void Deselect() { fSelected = false; }

    bool IsEnabled() const { return fEnabled; }
    void SetEnabled(bool enabled) { fEnabled = enabled; }

    bool IsExpanded() const { return fExpanded; }
    void SetExpanded(bool expanded) { fExpanded = expanded; }

    uint32 OutlineLevel() const { return fOutlineLevel; }

    // Draws the item into its row of the owning list view; complete asks for the background
    // too, not only what changed.
    virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
    // Called by the list view when the item joins it or its font changes, so the item can size
    // itself for that font. The base keeps the size it was given.
    virtual void Update(BView* owner, const BFont* font);

private:
    float fWidth;
    float fHeight;
    uint32 fOutlineLevel;
    bool fSelected;
    bool fEnabled;
    bool fExpanded;
};
