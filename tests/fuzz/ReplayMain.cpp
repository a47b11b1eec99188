// Runs every file of the given folders (or the given files) through a fuzz target once, so that
// the normal suite keeps the corpus passing without libFuzzer or clang.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Collect(const std::string& path, std::vector<std::string>& files)
{
    struct stat info;
    FUZZ_CHECK(stat(path.c_str(), &info) == 0, "no %s", path.c_str());
    if (!S_ISDIR(info.st_mode)) {
        files.push_back(path);
        return;
    }
    DIR* dir = opendir(path.c_str());
    FUZZ_CHECK(dir != nullptr, "cannot list %s", path.c_str());
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.')
            Collect(path + "/" + entry->d_name, files);
    }
    closedir(dir);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++)
        Collect(argv[i], files);
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        fputs("usage: replay CORPUS-FOLDER-OR-FILE...: no inputs given\n", stderr);
        return 2;
    }
    for (const std::string& file : files) {
        const std::string bytes = fuzz::ReadWholeFile(file);
        fprintf(stderr, "%s (%zu bytes)\n", file.c_str(), bytes.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    printf("%zu inputs passed\n", files.size());
    return 0;
}
