// Listing a folder of 10,000 entries for a file panel, without a filter and with a type filter
// (every untyped file sniffed), beside reading the folder's names alone: what a user waits for
// when a panel opens on a large folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/tracker/BRefFilter.h"
#include "platform/tracker/FolderListing.h"

namespace {

const int kEntries = 10000;

// A scratch folder of documents (typed by their content only) and a few sub-folders.
struct LargeFolder
{
    LargeFolder()
    {
        char pattern[] = "/tmp/tallis-bench-listing-XXXXXX";
        path = mkdtemp(pattern);
        const char head[10] = {'1', '.', '0', '.', '0', 0, 0, 0, 0, 0};
        for (int i = 0; i < kEntries; i++) {
            char name[64];
            if (i % 100 == 0) {
                snprintf(name, sizeof(name), "/Folder %05d", i);
                mkdir((path + name).c_str(), 0700);
                continue;
            }
            snprintf(name, sizeof(name), "/Cursors %05d", i);
            const int fd = open((path + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            if (fd >= 0) {
                if (write(fd, head, sizeof(head)) != ssize_t(sizeof(head)))
                    perror("write");
                close(fd);
            }
        }
    }
    ~LargeFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
};

LargeFolder& folder()
{
    static LargeFolder large;
    return large;
}

class DocumentsOnly : public BRefFilter
{
public:
    bool Filter(const entry_ref*, BNode*, struct stat*, const char* type) override
    {
        return strcmp(type, "text/x-tals") == 0;
    }
};

void BM_ReadNamesOnly(benchmark::State& state)
{
    const std::string& path = folder().path;
    for (auto _ : state) {
        std::vector<std::string> names;
        DIR* dir = opendir(path.c_str());
        while (struct dirent* entry = readdir(dir))
            names.emplace_back(entry->d_name);
        closedir(dir);
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_ReadNamesOnly)->Unit(benchmark::kMillisecond);

void BM_ListWithoutFilter(benchmark::State& state)
{
    const std::string& path = folder().path;
    for (auto _ : state) {
        std::vector<FolderEntry> entries;
        FolderListing::Read(path, nullptr, &entries);
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_ListWithoutFilter)->Unit(benchmark::kMillisecond);

void BM_ListWithTypeFilter(benchmark::State& state)
{
    const std::string& path = folder().path;
    DocumentsOnly filter;
    for (auto _ : state) {
        std::vector<FolderEntry> entries;
        FolderListing::Read(path, &filter, &entries);
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_ListWithTypeFilter)->Unit(benchmark::kMillisecond);

} // namespace
