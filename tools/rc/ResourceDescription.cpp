// Reading a resource description into flat resources and icon pixels.
#include "tools/rc/ResourceDescription.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/app/Roster.h"
#include "platform/interface/BScreen.h"

namespace {

// Turns a resource description into flat resources and icon pixels, one line at a time. Read
// counts the line, lets Substitute replace its ${NAME} parts and hands it to ReadIconRow while an
// icon is open, else to ReadLine, which splits it with Tokenize and acts on the keyword. An icon
// line sets fInIcon and "end" clears it. A version is held back in fVersion, because later lines
// may add texts to it, and is stored at the next version line or the end of the input. The first
// mistake goes through Fail and ends the reading.
struct Token
{
    std::string text;
    // Kept because quotes carry meaning: app is the application's own icon, while "app" in quotes
    // would be a type.
    bool quoted;
};

// Words are separated by blanks; a quoted word may hold blanks, \" and \\.
bool Tokenize(const std::string& line, std::vector<Token>* tokens, std::string* error)
{
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            i++;
            continue;
        }
        // The first character alone decides whether a word is quoted; a quote further inside a
        // bare word is an ordinary character.
        Token token = {std::string(), line[i] == '"'};
        if (token.quoted) {
            i++;
            while (i < line.size() && line[i] != '"') {
                // The backslash is dropped and the next character taken as it is, so an escaped
                // quote does not end the word and \n gives just n.
                if (line[i] == '\\' && i + 1 < line.size())
                    i++;
                token.text += line[i++];
            }
            if (i == line.size()) {
                *error = "a quoted text is not closed";
                return false;
            }
            // Steps over the closing quote. No blank has to follow: "a"b gives two words. An empty
            // pair of quotes still gives a word, with empty text.
            i++;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                token.text += line[i++];
        }
        tokens->push_back(token);
    }
    return true;
}

bool ParseNumber(const std::string& text, uint32* value)
{
    // Nine digits reach 999999999 at most, which fits in 32 bits, so stoul cannot overflow or
    // throw. The digit test refuses signs and blanks that stoul would accept. On failure *value is
    // left alone.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos)
        return false;
    *value = uint32(std::stoul(text));
    return true;
}

std::string Trim(const std::string& text)
{
    // The carriage return is in the set so that files with CRLF line ends read the same.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == text.npos)
        return std::string();
    // Some character is known to be kept here, so the second search cannot fail. For "  ab " the
    // bounds are 2 and 3, giving length 2.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Uint32Bytes(uint32 value)
{
    std::string out;
    // Shifting fixes the order as lowest byte first whatever the machine's own order: 6 becomes 06
    // 00 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((value >> shift) & 0xff));
    return out;
}

} // namespace

ResourceDescription::ResourceDescription(const std::map<std::string, std::string>& definitions)
    : fDefinitions(definitions), fLine(0), fInIcon(false), fHaveVersion(false), fVersion()
{
}

bool ResourceDescription::Read(const std::string& path)
{
    fPath = path;
    std::ifstream in(path);
    if (!in)
        return Fail("cannot be read: " + std::string(strerror(errno)));
    std::string line;
    while (std::getline(in, line)) {
        fLine++;
        const std::string trimmed = Trim(line);
        // Comments are skipped before substitution, so they may mention undefined names. Inside an
        // icon this test is off, because "#" may be a colour character that starts a row.
        if (!fInIcon && (trimmed.empty() || trimmed[0] == '#'))
            continue;
        std::string expanded;
        if (!Substitute(line, &expanded))
            return false;
        if (fInIcon ? !ReadIconRow(expanded) : !ReadLine(expanded))
            return false;
    }
    // getline stops both at the end and on a read error; without this test a partly read file
    // would pass as complete.
    if (in.bad())
        return Fail("cannot be read to its end");
    if (fInIcon)
        return Fail("the last icon has no \"end\"");
    // No further version line will come to store the last version, so it is stored here with its
    // texts.
    if (fHaveVersion)
        fResources.Add(AppResources::kVersion, fVersionName,
                       AppResources::FlattenVersion(fVersion));
    fHaveVersion = false;
    return true;
}

// Appends to *result, which should start empty. Text put in from a definition is not searched
// again, so a definition holding ${X} stays as written and cannot cause a loop.
bool ResourceDescription::Substitute(const std::string& line, std::string* result)
{
    size_t position = 0;
    while (true) {
        const size_t start = line.find("${", position);
        if (start == line.npos) {
            *result += line.substr(position);
            return true;
        }
        const size_t end = line.find('}', start);
        if (end == line.npos)
            return Fail("a ${ has no closing }");
        // With MAJOR defined as 4, "${MAJOR}.0.12" has start 0 and end 7, so the name is the 5
        // characters from 2. "4" is appended, position becomes 8 and the rest, ".0.12", follows on
        // the next pass.
        const std::string name = line.substr(start + 2, end - start - 2);
        const auto found = fDefinitions.find(name);
        if (found == fDefinitions.end())
            return Fail("nothing is defined for ${" + name + "}");
        *result += line.substr(position, start - position) + found->second;
        position = end + 1;
    }
}

bool ResourceDescription::ReadLine(const std::string& line)
{
    const std::string trimmed = Trim(line);
    // Tested again because substitution can leave a line empty or put "#" in front. It also
    // guarantees at least one token, which the use of tokens[0] below relies on.
    if (trimmed.empty() || trimmed[0] == '#')
        return true;
    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(trimmed, &tokens, &error))
        return Fail(error);
    const std::string& keyword = tokens[0].text;
    const size_t arguments = tokens.size() - 1;

    if (keyword == "signature" || keyword == "supports") {
        if (arguments != 1 || !tokens[1].quoted)
            return Fail(keyword + " takes one quoted MIME type");
        if (tokens[1].text.empty() || tokens[1].text.size() >= B_MIME_TYPE_LENGTH ||
            tokens[1].text.find('/') == std::string::npos)
            return Fail("\"" + tokens[1].text + "\" is not a MIME type");
        // A signature may appear once, whereas supports lines may repeat.
        if (keyword == "signature" && fResources.FindKind(AppResources::kSignature, 0) != nullptr)
            return Fail("there is already a signature");
        fResources.Add(keyword == "signature" ? AppResources::kSignature
                                              : AppResources::kSupportedType,
                       std::string(), tokens[1].text);
        return true;
    }
    if (keyword == "flags") {
        static const std::map<std::string, uint32> kFlags = {
            {"B_SINGLE_LAUNCH", B_SINGLE_LAUNCH},
            {"B_MULTIPLE_LAUNCH", B_MULTIPLE_LAUNCH},
            {"B_EXCLUSIVE_LAUNCH", B_EXCLUSIVE_LAUNCH},
            {"B_BACKGROUND_APP", B_BACKGROUND_APP},
            {"B_ARGV_ONLY", B_ARGV_ONLY},
        };
        if (arguments == 0)
            return Fail("flags takes at least one flag");
        uint32 flags = 0;
        for (size_t i = 1; i < tokens.size(); i++) {
            const auto found = kFlags.find(tokens[i].text);
            if (found == kFlags.end())
                return Fail("unknown flag " + tokens[i].text);
            flags |= found->second;
        }
        // A second flags line is refused rather than merged, so all the flags must stand on one
        // line.
        if (fResources.FindKind(AppResources::kAppFlags, 0) != nullptr)
            return Fail("there are already flags");
        fResources.Add(AppResources::kAppFlags, std::string(), Uint32Bytes(flags));
        return true;
    }
    if (keyword == "version") {
        static const char* const kVarieties[] = {"development", "alpha",  "beta",
                                                 "gamma",       "golden", "final"};
        if (arguments != 4 || (tokens[1].text != "app" && tokens[1].text != "system"))
            return Fail("version takes app or system, the numbers, the variety and the "
                        "internal number");
        // Two places are searched: versions already stored are in fResources, but the latest one
        // is still held in fVersion.
        if (fResources.Find(AppResources::kVersion, tokens[1].text) != nullptr ||
            (fHaveVersion && fVersionName == tokens[1].text))
            return Fail("there is already a " + tokens[1].text + " version");
        // The earlier version can get no more texts once a new one begins, so it is stored before
        // fVersion is overwritten.
        if (fHaveVersion)
            fResources.Add(AppResources::kVersion, fVersionName,
                           AppResources::FlattenVersion(fVersion));
        version_info info = {};
        const std::string& numbers = tokens[2].text;
        const size_t dot1 = numbers.find('.');
        const size_t dot2 = dot1 == numbers.npos ? numbers.npos : numbers.find('.', dot1 + 1);
        if (dot2 == numbers.npos || !ParseNumber(numbers.substr(0, dot1), &info.major) ||
            !ParseNumber(numbers.substr(dot1 + 1, dot2 - dot1 - 1), &info.middle) ||
            !ParseNumber(numbers.substr(dot2 + 1), &info.minor))
            return Fail("\"" + numbers + "\" is not a version such as 1.2.3");
        // Marks that no name has matched yet; a real variety is an index from 0 to 5.
        info.variety = uint32(-1);
        // The position in kVarieties is the stored value, so the order of the names must agree
        // with the B_VERSION constants: "beta" gives 2.
        for (uint32 i = 0; i < sizeof(kVarieties) / sizeof(kVarieties[0]); i++) {
            if (tokens[3].text == kVarieties[i])
                info.variety = i;
        }
        if (info.variety == uint32(-1))
            return Fail("unknown variety " + tokens[3].text);
        if (!ParseNumber(tokens[4].text, &info.internal))
            return Fail("\"" + tokens[4].text + "\" is not an internal number");
        // Copied once all the parts have parsed, with both texts empty from the zeroed info until
        // short or long lines fill them.
        fVersion = info;
        fVersionName = tokens[1].text;
        fHaveVersion = true;
        return true;
    }
    if (keyword == "short" || keyword == "long") {
        if (arguments != 1 || !tokens[1].quoted)
            return Fail(keyword + " takes one quoted text");
        if (!fHaveVersion)
            return Fail(keyword + " belongs after a version");
        char* field = keyword == "short" ? fVersion.short_info : fVersion.long_info;
        // The room includes the closing NUL, so a text of exactly that size is refused.
        const size_t room =
            keyword == "short" ? sizeof(fVersion.short_info) : sizeof(fVersion.long_info);
        if (tokens[1].text.size() >= room)
            return Fail("the " + keyword + " text is longer than " + std::to_string(room - 1) +
                        " characters");
        // Clearing the whole field ends the text with a NUL and removes what is left of a longer
        // text from an earlier line of the same kind.
        memset(field, 0, room);
        memcpy(field, tokens[1].text.data(), tokens[1].text.size());
        return true;
    }
    if (keyword == "colour") {
        if (tokens.size() < 3 || tokens[1].text.size() != 1 || tokens[1].quoted)
            return Fail("colour takes one character, then red green blue or transparent");
        const char character = tokens[1].text[0];
        if (fColours.count(character) != 0)
            return Fail(std::string("colour ") + character + " is already given");
        if (tokens[2].text == "transparent") {
            // The optional description makes a fourth token. It is checked for its quotes but not
            // kept.
            if (tokens.size() > 4 || (tokens.size() == 4 && !tokens[3].quoted))
                return Fail("a colour's description is one quoted text");
            fColours[character] = B_TRANSPARENT_MAGIC_CMAP8;
            return true;
        }
        uint32 rgb[3];
        if (tokens.size() < 5 || tokens.size() > 6 || (tokens.size() == 6 && !tokens[5].quoted))
            return Fail("colour takes red, green and blue and a quoted description");
        for (int i = 0; i < 3; i++) {
            if (!ParseNumber(tokens[2 + i].text, &rgb[i]) || rgb[i] > 255)
                return Fail("\"" + tokens[2 + i].text + "\" is not a value from 0 to 255");
        }
        BScreen screen;
        const uint8 index = screen.IndexForColor(uint8(rgb[0]), uint8(rgb[1]), uint8(rgb[2]));
        // Looking the index up again tells whether the match is exact, since the nearest colour is
        // found for other values too. A difference in one component is enough to refuse the
        // colour.
        const rgb_color nearest = screen.ColorForIndex(index);
        if (nearest.red != rgb[0] || nearest.green != rgb[1] || nearest.blue != rgb[2]) {
            char message[160];
            snprintf(message, sizeof(message),
                     "colour %c (%u, %u, %u) is not in the system palette; the nearest is "
                     "(%u, %u, %u)",
                     character, rgb[0], rgb[1], rgb[2], nearest.red, nearest.green, nearest.blue);
            return Fail(message);
        }
        fColours[character] = index;
        return true;
    }
    if (keyword == "icon") {
        // The comparison refuses two of four cases: "app" in quotes (true == true) and a bare word
        // other than app (false == false). Bare app and a quoted type make the sides differ and
        // pass.
        if (arguments != 2 || (tokens[1].quoted == (tokens[1].text == "app")) ||
            (tokens[2].text != "large" && tokens[2].text != "mini"))
            return Fail("icon takes app or a quoted MIME type, then large or mini");
        Icon icon = {tokens[1].quoted ? tokens[1].text : std::string(),
                     tokens[2].text == "large" ? 32 : 16,
                     {}};
        for (const Icon& other : fIcons) {
            if (other.type == icon.type && other.size == icon.size)
                return Fail("that icon is already given");
        }
        // The icon is added before its rows, because ReadIconRow fills the last element of fIcons.
        // After a failure it can remain there incomplete.
        fIcons.push_back(icon);
        fInIcon = true;
        return true;
    }
    return Fail("unknown keyword " + keyword);
}

bool ResourceDescription::ReadIconRow(const std::string& line)
{
    const std::string row = Trim(line);
    if (row.empty())
        return true;
    Icon& icon = fIcons.back();
    // Complete rows so far: 48 pixels at size 16 are 3 rows. The division is exact because each
    // accepted row adds exactly icon.size pixels.
    const size_t rows = icon.pixels.size() / size_t(icon.size);
    // "end" cannot be mistaken for a row, which has 16 or 32 characters.
    if (row == "end") {
        if (rows != size_t(icon.size))
            return Fail("the icon has " + std::to_string(rows) + " rows, not " +
                        std::to_string(icon.size));
        fResources.Add(icon.size == 32 ? AppResources::kLargeIcon : AppResources::kMiniIcon,
                       icon.type, std::string(icon.pixels.begin(), icon.pixels.end()));
        fInIcon = false;
        return true;
    }
    // Checked before the pixels are added, so an icon never grows beyond its square.
    if (rows == size_t(icon.size))
        return Fail("the icon has more than " + std::to_string(icon.size) + " rows");
    if (row.size() != size_t(icon.size))
        return Fail("a row of the icon has " + std::to_string(row.size()) + " pixels, not " +
                    std::to_string(icon.size));
    for (char character : row) {
        // Colours are looked up as each row is read, so a colour line must come before the icon
        // that uses it.
        const auto found = fColours.find(character);
        if (found == fColours.end())
            return Fail(std::string("no colour is given for ") + character);
        icon.pixels.push_back(found->second);
    }
    return true;
}

// Returns false so that a caller can report and stop in one statement. The text has the form
// "d.rsrc:2: unknown keyword signatur".
bool ResourceDescription::Fail(const std::string& message)
{
    fError = fPath + ":" + std::to_string(fLine) + ": " + message;
    return false;
}
