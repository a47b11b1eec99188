// The engraved line between groups of items in a menu; it cannot be chosen.
#pragma once

#include "platform/interface/BMenuItem.h"

class BSeparatorItem : public BMenuItem
{
public:
    BSeparatorItem();
    ~BSeparatorItem() override;

    // A separator is never enabled.
    void SetEnabled(bool enabled) override;

protected:
    void GetContentSize(float* width, float* height) override;
    void Draw() override;

private:
    bool IsSelectable() const override;
};
