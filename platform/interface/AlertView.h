// The view that covers an alert window: the alert's picture at the left and its text, wrapped
// into lines, beside it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/interface/BAlert.h"
#include "platform/interface/BView.h"

class BBitmap;

class AlertView : public BView
{
public:
    // The space around the alert's content and between the picture and the text.
    static constexpr int32 kMargin = 12;

    // The lines are drawn from the left top point textOrigin down; the picture lies at
    // IconFrame().
    AlertView(BRect frame, alert_type type, const std::vector<std::string>& lines,
              BPoint textOrigin);
    ~AlertView() override;

    void AttachedToWindow() override;
    void Draw(BRect update) override;

    int32 CountLines() const { return int32(fLines.size()); }

    // Where the picture lies, in the view's coordinates (and the window's).
    static BRect IconFrame();
    // The distance from one line of text to the next.
    static float LineHeight(const BFont& font);
    // The text cut into lines no wider than width: at spaces where it can, inside a word that
    // is wider than a line on its own, and at every "\n".
    static std::vector<std::string> WrapText(const char* text, const BFont& font, float width);

private:
    std::vector<std::string> fLines;
    BPoint fTextOrigin;
    std::unique_ptr<BBitmap> fIcon;
};
