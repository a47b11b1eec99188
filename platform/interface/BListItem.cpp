// The state every list row shares.
#include "platform/interface/BListItem.h"

BListItem::BListItem(uint32 outlineLevel, bool expanded)
    : fWidth(0), fHeight(0), fOutlineLevel(outlineLevel), fSelected(false), fEnabled(true),
      fExpanded(expanded)
{
}

BListItem::~BListItem() = default;

// Leaves the size alone. BListView::AddItem reads Height() right after this call, so overrides
// size themselves here.
void BListItem::Update(BView*, const BFont*) {}
