// What the fuzz targets share: a scratch folder of the process's own and a check that stops the
// run (libFuzzer reports an abort as a crash, with the input that caused it).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: check failed: %s: ", __FILE__, __LINE__, #condition);          \
            fprintf(stderr, __VA_ARGS__);                                                          \
            fputc('\n', stderr);                                                                   \
            abort();                                                                               \
        }                                                                                          \
    } while (false)

namespace fuzz {

inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    ::remove(path);
    return 0;
}

inline void RemoveScratch();

// A folder made once per process, in memory where the system offers it, removed at exit.
inline const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        struct stat info;
        std::string pattern =
            stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && access("/dev/shm", W_OK) == 0
                ? "/dev/shm"
                : (getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp");
        pattern += "/tallis-fuzz-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) {
            perror("tallis fuzz: cannot make a scratch folder");
            abort();
        }
        return pattern;
    }();
    static const bool registered = (atexit(RemoveScratch), true);
    (void)registered;
    return folder;
}

inline void RemoveScratch()
{
    nftw(ScratchFolder().c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Writes the bytes into a file of the scratch folder, replacing what it held.
inline std::string WriteScratchFile(const char* leaf, const unsigned char* data, size_t size)
{
    const std::string path = ScratchFolder() + "/" + leaf;
    FILE* file = fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr, "cannot create %s", path.c_str());
    FUZZ_CHECK(size == 0 || fwrite(data, 1, size, file) == size, "cannot write %s", path.c_str());
    FUZZ_CHECK(fclose(file) == 0, "cannot close %s", path.c_str());
    return path;
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    FUZZ_CHECK(file != nullptr, "cannot open %s", path.c_str());
    char buffer[8192];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, got);
    fclose(file);
    return bytes;
}

} // namespace fuzz
