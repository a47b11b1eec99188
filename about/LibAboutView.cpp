// The lines of the about box.
#include "about/LibAboutView.h"

#include <algorithm>

#include "TallisConfig.h"
#include "about/WebLinkStringView.h"
#include "colors/ColorConstants.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStringView.h"

namespace {

const rgb_color kCompanyColor = {0, 99, 0, 255};

// Centred lines that keep to the middle of the box as it takes its final width.
void Style(BStringView* line, BView* panel, const BFont* font, float size)
{
    line->SetAlignment(B_ALIGN_CENTER);
    line->SetViewColor(panel->ViewColor());
    line->SetFont(font, B_FONT_ALL);
    line->SetFontSize(size);
    panel->AddChild(line);
}

} // namespace

LibAboutView::LibAboutView(BRect frame)
    : BView(frame, "about_view", B_FOLLOW_ALL, B_WILL_DRAW), fAppName(nullptr), fVersion(nullptr),
      fRelease(nullptr), fCompany(nullptr)
{
    SetViewColor(lib_nearest_system_color(grey_color));
    const float r = frame.Width();
    // The four measured lines span the box, so that the widest of them, which sets the box's
    // width, always shows whole; the others keep their place in the middle and are cut by the
    // box's edges when they are wider.
    const uint32 measured = B_FOLLOW_LEFT | B_FOLLOW_RIGHT;
    fAppName = new BStringView(BRect(10, 10, r - 10, 45), "app_name", nullptr, measured);
    Style(fAppName, this, be_plain_font, 36);
    fVersion = new BStringView(BRect(10, 45, r - 10, 60), "version", nullptr, measured);
    Style(fVersion, this, be_plain_font, 12);
    fRelease = new BStringView(BRect(10, 60, r - 10, 75), "rel_date", nullptr, measured);
    Style(fRelease, this, be_plain_font, 12);
    fCompany = new BStringView(BRect(10, 77, r - 10, 117), "company", "Plumbrook", measured);
    Style(fCompany, this, be_bold_font, 36);
    fCompany->SetHighColor(kCompanyColor);

    Style(new WebLinkStringView(BRect(20, 115, r - 20, 130), "url", TALLIS_WEB_ADDRESS,
                                TALLIS_WEB_ADDRESS, B_FOLLOW_H_CENTER, B_WILL_DRAW),
          this, be_plain_font, 12);
    Style(new BStringView(BRect(10, 135, r - 10, 150), "copyright", TALLIS_COPYRIGHT,
                          B_FOLLOW_H_CENTER),
          this, be_plain_font, 12);
    Style(new BStringView(BRect(10, 155, r - 10, 170), "email", "e-mail: " TALLIS_SUPPORT_ADDRESS,
                          B_FOLLOW_H_CENTER),
          this, be_plain_font, 12);
}

LibAboutView::~LibAboutView() {}

void LibAboutView::AppName(const char* text)
{
    fAppName->SetText(text);
}

void LibAboutView::Version(const char* text)
{
    fVersion->SetText(text);
}

void LibAboutView::Release(const char* text)
{
    fRelease->SetText(text);
}

float LibAboutView::WidestString() const
{
    float widest = 0;
    for (const BStringView* line : {fAppName, fVersion, fRelease, fCompany})
        widest = std::max(widest, line->StringWidth(line->Text()));
    return widest;
}
