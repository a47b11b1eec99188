// One row of a hot-spot comparison's legend: the cursor's colour and its name.
#pragma once

#include "compare/ComparedCursor.h"
#include "platform/interface/BListItem.h"

// The row reads its cursor each time it is drawn: a shown cursor's swatch is filled, a hidden
// one's is an empty frame and its name greyed.
class LegendItem : public BListItem
{
public:
    static constexpr float kHeight = 17;

    explicit LegendItem(const ComparedCursor& cursor);
    ~LegendItem() override;

    void DrawItem(BView* owner, BRect frame, bool complete = false) override;
    void Update(BView* owner, const BFont* font) override;

private:
    const ComparedCursor& fCursor;
};
