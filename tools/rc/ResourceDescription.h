// A resource description: the text file that names an application's signature, flags, types,
// version and icons, read into the block that goes into its executable.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/interface/GraphicsDefs.h"
#include "platform/storage/AppResources.h"

// The text, line by line ("#" starts a comment line, blank lines are skipped, ${NAME} is
// replaced by a definition given to the reader):
//   signature "application/x-vnd.Maker-App"
//   flags B_SINGLE_LAUNCH [B_BACKGROUND_APP ...]
//   supports "text/x-type"                      (once per type)
//   version app|system 1.2.3 development|alpha|beta|gamma|golden|final INTERNAL
//   short "text"                                (the last version's short and long texts)
//   long "text"
//   colour C R G B ["what it is for"]           (C is one character; every colour must be one
//   colour C transparent                         of the system palette's, so what is drawn is
//                                                exactly what was written)
//   icon app|"text/x-type" large|mini           (then 32 or 16 rows of 32 or 16 colour
//   ROW                                          characters, and "end")
//   end
class ResourceDescription
{
public:
    struct Icon
    {
        // Empty for the application's own icon, else the MIME type it stands for.
        std::string type;
        int32 size;
        std::vector<uint8> pixels;
    };

    explicit ResourceDescription(const std::map<std::string, std::string>& definitions);

    // False with Error() set on the first mistake, which names the line.
    bool Read(const std::string& path);
    const std::string& Error() const { return fError; }

    const AppResources& Resources() const { return fResources; }
    const std::vector<Icon>& Icons() const { return fIcons; }

private:
    bool ReadLine(const std::string& line);
    bool ReadIconRow(const std::string& row);
    bool Substitute(const std::string& line, std::string* result);
    bool Fail(const std::string& message);

    std::map<std::string, std::string> fDefinitions;
    std::map<char, uint8> fColours;
    AppResources fResources;
    std::vector<Icon> fIcons;
    std::string fError;
    std::string fPath;
    int fLine;
    // The icon whose rows are being read, if any.
    bool fInIcon;
    // The version the short and long texts belong to, when there is one.
    bool fHaveVersion;
    version_info fVersion;
    std::string fVersionName;
};
