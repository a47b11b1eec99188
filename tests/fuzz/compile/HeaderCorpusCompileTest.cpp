// The headers that the fuzz corpora make (the header target's inputs as they are given to the
// writer, the documents as the reader takes them) all compile as C and C++, included twice after
// every standard header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>

#include "../document/StandardHeaders.h"
#include "../document/TempFolder.h"
#include "HeaderInput.h"
#include "document/CursorListItem.h"
#include "document/DocumentFile.h"
#include "document/HeaderWriter.h"
#include "foundation/LibString.h"
#include "platform/storage/BFile.h"
#include "platform/support/BList.h"

namespace {

std::vector<std::string> CorpusFiles(const std::string& folder)
{
    std::vector<std::string> files;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return files;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.')
            files.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(files.begin(), files.end());
    return files;
}

// The compiler's exit status, its messages into output.
int RunCommand(const std::string& command, std::string* output)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output->append(buffer, got);
    return pclose(pipe);
}

// Writes a source file that includes every standard header and then the header twice, for each
// language (with a declaration of its own, since ISO C refuses a unit left empty by a header
// without arrays).
void AddUse(const TempFolder& folder, const std::string& header, std::vector<std::string>* uses)
{
    const std::string include = "#include \"" + header + "\"\n";
    const std::string own = "typedef int use_of_header;\n";
    const std::string stem = header.substr(0, header.size() - 2);
    TempFolder::WriteFile(folder.Join(stem + ".c"),
                          "#include \"standard.h\"\n" + include + include + own);
    TempFolder::WriteFile(folder.Join(stem + ".cpp"),
                          "#include \"standard.hpp\"\n" + include + include + own);
    uses->push_back(stem);
}

} // namespace

TEST(FuzzCorpus, EveryHeaderCompiles)
{
    std::string ignored;
    if (RunCommand("cc --version", &ignored) != 0 || RunCommand("c++ --version", &ignored) != 0)
        GTEST_SKIP() << "no C or C++ compiler";
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::vector<std::string> uses;

    const std::string headerCorpus = TALLIS_FUZZ_CORPUS "/header";
    for (const std::string& name : CorpusFiles(headerCorpus)) {
        SCOPED_TRACE(name);
        const std::string bytes = TempFolder::ReadFile(headerCorpus + "/" + name);
        const fuzz::HeaderInput input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const std::string header = "header-" + name + ".h";
        LibString error;
        ASSERT_EQ(HeaderWriter::Write(folder.Join(input.leaf).c_str(), input.cursors,
                                      folder.Join(header).c_str(), &error),
                  B_OK)
            << error.String();
        AddUse(folder, header, &uses);
    }

    const std::string documentCorpus = TALLIS_FUZZ_CORPUS "/document";
    for (const std::string& name : CorpusFiles(documentCorpus)) {
        SCOPED_TRACE(name);
        const std::string document = documentCorpus + "/" + name;
        BFile file(document.c_str(), B_READ_ONLY);
        ASSERT_EQ(file.InitCheck(), B_OK);
        BList cursors;
        ASSERT_EQ(DocumentFile::Read(file, cursors), B_OK);
        const std::string header = "document-" + name + ".h";
        LibString error;
        const status_t status =
            HeaderWriter::Write(document.c_str(), cursors, folder.Join(header).c_str(), &error);
        for (int32 i = 0; i < cursors.CountItems(); i++)
            delete static_cast<CursorListItem*>(cursors.ItemAt(i));
        ASSERT_EQ(status, B_OK) << error.String();
        AddUse(folder, header, &uses);
    }
    ASSERT_GE(uses.size(), 20u) << "the corpora are missing";

    const std::string in = "cd '" + folder.Path() + "' && ";
    const std::string flags = " -Wall -Wextra -Werror -Wno-unused-variable";
    TempFolder::WriteFile(folder.Join("standard.h"), StandardHeaders::C());
    TempFolder::WriteFile(folder.Join("standard.hpp"), StandardHeaders::Cpp());
    // The C++ library's headers take a second to read, once for each use without a
    // precompiled copy; a compiler that cannot use the copy reads them as it goes.
    std::string output;
    ASSERT_EQ(RunCommand(in + "c++ -std=c++17 -pedantic" + flags +
                             " -x c++-header standard.hpp -o standard.hpp.gch",
                         &output),
              0)
        << output;

    // A few compiler runs per dialect, side by side, each for a share of the headers; their
    // messages name the failing one.
    const struct
    {
        const char* compiler;
        const char* extension;
        size_t runs;
    } dialects[] = {
        {"cc -std=c99 -pedantic", ".c", 1},
        {"cc -std=gnu11", ".c", 1},
        {"c++ -std=c++17 -pedantic", ".cpp", 4},
    };
    struct Run
    {
        std::string compiler;
        std::string command;
        int status = 0;
        std::string output;
    };
    std::vector<Run> runs;
    for (const auto& dialect : dialects) {
        for (size_t share = 0; share < dialect.runs; share++) {
            Run run;
            run.compiler = dialect.compiler;
            run.command = in + dialect.compiler + flags + " -fsyntax-only";
            for (size_t i = share; i < uses.size(); i += dialect.runs)
                run.command += " '" + uses[i] + dialect.extension + "'";
            runs.push_back(run);
        }
    }
    std::vector<std::thread> threads;
    for (Run& run : runs)
        threads.emplace_back([&run] { run.status = RunCommand(run.command, &run.output); });
    for (std::thread& thread : threads)
        thread.join();
    for (const Run& run : runs) {
        SCOPED_TRACE(run.compiler);
        EXPECT_EQ(run.status, 0) << run.output;
    }
}
