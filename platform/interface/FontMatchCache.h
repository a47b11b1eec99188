// What fontconfig answered for the faces the program asked for, kept between runs. Reading
// fontconfig's configuration (some fifty files of XML) costs a start about 10 ms and more than a
// megabyte of memory, for the three or four answers a start needs; with the answers kept, a start
// only checks that nothing they depend on has changed.
//
// The answers depend on fontconfig's version, on the environment that it reads and on its
// configuration files, font folders and cache folders (a font installed or removed changes a
// folder, and fc-cache rewrites the caches), which the file records with the state of each
// (device, inode, size, modification time, or that it does not exist), and on the font files
// themselves. Any difference, or a file that does not read whole, and the answers are not used.
#pragma once

#include <string>
#include <utility>
#include <vector>

class FontMatchCache
{
public:
    struct Match
    {
        std::string file;
        int index = 0;
        std::string family;
        std::string style;
    };

    struct Contents
    {
        // Whatever the caller calls the library's version; a different one is another answer.
        std::string version;
        // The files and folders the answers depend on (absent ones too).
        std::vector<std::string> watched;
        // Each answer under the caller's key (any bytes).
        std::vector<std::pair<std::string, Match>> matches;
    };

    // Writes the contents to path (made anew and renamed over the old one, its folder made when
    // missing), with the state of every watched path and the environment as they are now.
    static bool Save(const std::string& path, const Contents& contents);
    // Reads the answers saved at path: true only when the file reads whole and the version, the
    // environment and the state of every watched path are what they were at the save.
    static bool Load(const std::string& path, const std::string& version, Contents* contents);
};
