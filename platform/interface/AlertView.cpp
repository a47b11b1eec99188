// An alert's picture and text, and the wrapping of the text into lines.
#include "platform/interface/AlertView.h"

#include <cmath>

#include "platform/interface/AlertIcon.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/ControlLook.h"

using namespace control_look;

namespace {

// The length of the UTF-8 character that starts at text.
size_t CharLength(const std::string& text, size_t at)
{
    size_t next = at + 1;
    while (next < text.size() && (uint8(text[next]) & 0xc0) == 0x80)
        next++;
    return next - at;
}

// Cuts a word that is too wide for a line into pieces that fit, each at least one character;
// the last piece stays in word.
void BreakWord(std::string& word, const BFont& font, float width, std::vector<std::string>& lines)
{
    while (font.StringWidth(word.c_str()) > width) {
        size_t fits = CharLength(word, 0);
        while (fits < word.size()) {
            const size_t next = fits + CharLength(word, fits);
            if (font.StringWidth(word.c_str(), int32(next)) > width)
                break;
            fits = next;
        }
        if (fits >= word.size())
            return;
        lines.push_back(word.substr(0, fits));
        word.erase(0, fits);
    }
}

void WrapParagraph(const std::string& paragraph, const BFont& font, float width,
                   std::vector<std::string>& lines)
{
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
        // The spaces before the next word stay in the line with it (a text may put two
        // spaces after a full stop), and go where the line breaks.
        const size_t wordStart = paragraph.find_first_not_of(' ', at);
        if (wordStart == std::string::npos)
            break;
        size_t wordEnd = paragraph.find(' ', wordStart);
        if (wordEnd == std::string::npos)
            wordEnd = paragraph.size();
        const std::string spaces = paragraph.substr(at, wordStart - at);
        std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
        at = wordEnd;

        const std::string joined = line.empty() ? spaces + word : line + spaces + word;
        if (font.StringWidth(joined.c_str()) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        BreakWord(word, font, width, lines);
        line = word;
    }
    lines.push_back(line);
}

} // namespace

AlertView::AlertView(BRect frame, alert_type type, const std::vector<std::string>& lines,
                     BPoint textOrigin)
    : BView(frame, "alert_view", B_FOLLOW_ALL, B_WILL_DRAW), fLines(lines), fTextOrigin(textOrigin),
      fIcon(AlertIcon::Make(type, kPanel))
{
}

AlertView::~AlertView() {}

void AlertView::AttachedToWindow()
{
    SetViewColor(kPanel);
    SetLowColor(kPanel);
    BView::AttachedToWindow();
}

void AlertView::Draw(BRect)
{
    if (fIcon != nullptr)
        DrawBitmap(fIcon.get(), IconFrame().LeftTop());

    BFont font;
    GetFont(&font);
    font_height height;
    font.GetHeight(&height);
    const float lineHeight = LineHeight(font);
    SetHighColor(kText);
    SetLowColor(kPanel);
    float baseline = fTextOrigin.y + std::ceil(height.ascent);
    for (const std::string& line : fLines) {
        DrawString(line.c_str(), BPoint(fTextOrigin.x, baseline));
        baseline += lineHeight;
    }
}

BRect AlertView::IconFrame()
{
    return BRect(kMargin, kMargin, kMargin + AlertIcon::kSize - 1, kMargin + AlertIcon::kSize - 1);
}

float AlertView::LineHeight(const BFont& font)
{
    font_height height;
    font.GetHeight(&height);
    return std::ceil(height.ascent + height.descent + height.leading);
}

std::vector<std::string> AlertView::WrapText(const char* text, const BFont& font, float width)
{
    std::vector<std::string> lines;
    const std::string all = text != nullptr ? text : "";
    size_t start = 0;
    for (;;) {
        const size_t end = all.find('\n', start);
        WrapParagraph(all.substr(start, end == std::string::npos ? std::string::npos : end - start),
                      font, width, lines);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}
