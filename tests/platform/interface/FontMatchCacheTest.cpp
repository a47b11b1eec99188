// Fontconfig's answers kept between runs: used only while nothing they depend on has changed,
// and a start with them reads no configuration and finds the same faces.
#include "platform/interface/FontMatchCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/interface/BFont.h"
#include "platform/interface/FontEngine.h"
#include "platform/storage/fd_path.h"
#include "tests/platform/storage/StorageTestSupport.h"

// These tests save font answers through FontMatchCache, load them back, and check that Load
// refuses them once a watched path, the environment, the version or the saved file differs. Sample
// makes the files and contents that the first three tests share. The last part looks at the engine
// from outside: StartEngine runs this same executable again with just the DISABLED_Report test,
// which starts the font engine and writes its findings to a file named in the environment. The
// parent then reads that file, so three starts over one cache folder show when the configuration
// is read and when kept answers serve.
extern char** environ;

namespace {

// Fills the contents with characters that a format of lines and tabs must escape to survive a
// round trip: a tab in a file name, and a backslash, a newline, a control byte and a null in the
// keys.
FontMatchCache::Contents Sample(TempFolder& folder)
{
    write_file((folder / "fonts.conf"), "<fontconfig/>");
    write_file((folder / "face\tone.ttf"), "not really a face");
    FontMatchCache::Contents contents;
    contents.version = "fontconfig 21401";
    // The last path does not exist yet. Its absence is part of the saved state, so making it later
    // counts as a change.
    contents.watched = {(folder / "fonts.conf"), folder.Path(), (folder / "face\tone.ttf"),
                        (folder / "not yet")};
    // The explicit length keeps the null that ends the last key: Plain and its null are 6 bytes,
    // where a C string would stop at 5.
    contents.matches = {
        {"system 0", {(folder / "face\tone.ttf"), 0, "DejaVu Sans", "Book"}},
        {std::string("Odd\\family\1Style\n2", 18), {(folder / "face\tone.ttf"), 3, "Odd", "2"}},
        {std::string("Plain\0", 6), {"/fonts/plain.ttf", 1, "Plain", ""}},
    };
    return contents;
}

TEST(FontMatchCacheTest, AnswersComeBackWhileNothingTheyDependOnChanged)
{
    TempFolder folder;
    const FontMatchCache::Contents saved = Sample(folder);
    // The file lives apart from what it watches, as the program's cache does.
    TempFolder cache;
    // The tallis folder is not made here, so Save has to make it.
    const std::string path = (cache / "tallis/font-matches");
    ASSERT_TRUE(FontMatchCache::Save(path, saved));

    FontMatchCache::Contents loaded;
    ASSERT_TRUE(FontMatchCache::Load(path, saved.version, &loaded));
    EXPECT_EQ(loaded.watched, saved.watched);
    ASSERT_EQ(loaded.matches.size(), saved.matches.size());
    for (size_t i = 0; i < saved.matches.size(); i++) {
        EXPECT_EQ(loaded.matches[i].first, saved.matches[i].first) << i;
        EXPECT_EQ(loaded.matches[i].second.file, saved.matches[i].second.file) << i;
        EXPECT_EQ(loaded.matches[i].second.index, saved.matches[i].second.index) << i;
        EXPECT_EQ(loaded.matches[i].second.family, saved.matches[i].second.family) << i;
        EXPECT_EQ(loaded.matches[i].second.style, saved.matches[i].second.style) << i;
    }
}

TEST(FontMatchCacheTest, AnyChangeTheAnswersDependOnSetsThemAside)
{
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to this pointer, so the folder made anew for each round
        // comes in as an argument.
        void (*change)(TempFolder& folder);
    };
    const Case cases[] = {
        {"a configuration file written",
         [](TempFolder& folder) {
             write_file((folder / "fonts.conf"), "<fontconfig><dir>x</dir></fontconfig>");
         }},
        {"a watched file replaced by one of the same size",
         [](TempFolder& folder) {
             // The replacement holds the same 17 bytes as the face, so comparing the face's size
             // or text would find no difference.
             write_file((folder / "other"), "not really a face");
             rename((folder / "other").c_str(), (folder / "face\tone.ttf").c_str());
         }},
        {"a face removed", [](TempFolder& folder) { unlink((folder / "face\tone.ttf").c_str()); }},
        {"a folder that did not exist made",
         [](TempFolder& folder) { mkdir((folder / "not yet").c_str(), 0700); }},
        {"the environment fontconfig reads",
         [](TempFolder&) { setenv("FONTCONFIG_FILE", "/elsewhere/fonts.conf", 1); }},
    };
    for (const Case& test : cases) {
        Environment env;
        // Each round starts from the same setting, so the setenv in the last case differs from
        // what held at Save.
        env.Set("FONTCONFIG_FILE", nullptr);
        TempFolder folder;
        const FontMatchCache::Contents saved = Sample(folder);
        TempFolder cache;
        const std::string path = (cache / "font-matches");
        ASSERT_TRUE(FontMatchCache::Save(path, saved)) << test.what;
        FontMatchCache::Contents loaded;
        // Loading once before the change shows that the file was usable, so the refusal afterwards
        // comes from the change.
        ASSERT_TRUE(FontMatchCache::Load(path, saved.version, &loaded)) << test.what;
        test.change(folder);
        EXPECT_FALSE(FontMatchCache::Load(path, saved.version, &loaded)) << test.what;
    }

    TempFolder folder;
    const FontMatchCache::Contents saved = Sample(folder);
    const std::string path = (folder / "font-matches");
    ASSERT_TRUE(FontMatchCache::Save(path, saved));
    FontMatchCache::Contents loaded;
    EXPECT_FALSE(FontMatchCache::Load(path, "fontconfig 21500", &loaded)) << "another version";
    EXPECT_FALSE(FontMatchCache::Load((folder / "none"), saved.version, &loaded));
}

TEST(FontMatchCacheTest, AFileThatDoesNotReadWholeIsNotUsed)
{
    TempFolder folder;
    const FontMatchCache::Contents saved = Sample(folder);
    const std::string path = (folder / "font-matches");
    ASSERT_TRUE(FontMatchCache::Save(path, saved));
    const std::string whole = read_file(path);
    FontMatchCache::Contents loaded;
    // Cut anywhere, the file is not taken, not even in part.
    for (size_t cut = 0; cut < whole.size(); cut++) {
        write_file(path, whole.substr(0, cut));
        // Emptied before each Load, so that matches found afterwards could come from this cut
        // alone.
        loaded.matches.clear();
        ASSERT_FALSE(FontMatchCache::Load(path, saved.version, &loaded)) << cut;
        ASSERT_TRUE(loaded.matches.empty()) << cut;
    }
    // Four kinds of damage: a record after the end, a stray byte before the header, a record with
    // a key but no answer put before the first one, and a header followed directly by the end. The
    // + 1 keeps the newline with the first half, so the inserted record gets a line to itself.
    for (const std::string& damaged :
         {whole + "M\tmore\n", "x" + whole,
          whole.substr(0, whole.find("\nM\t") + 1) + "M\tkey\n" +
              whole.substr(whole.find("\nM\t") + 1),
          std::string("tallis font matches 1\tfontconfig 21401\nend\n")}) {
        write_file(path, damaged);
        EXPECT_FALSE(FontMatchCache::Load(path, saved.version, &loaded)) << damaged;
    }
}

// The program's own engine, in a process of its own: what it found and whether it read
// fontconfig's configuration.
struct Start
{
    bool ran = false;
    // Taken from the report's first two characters: "1 " means read, "0 " means not.
    bool readConfiguration = false;
    std::string plain;
};

// Runs one engine start in a child and waits for it. If the child cannot be started, exits with a
// failure or writes nothing, ran stays false and the other fields mean nothing, so callers check
// ran first.
Start StartEngine(const std::string& cacheHome, const std::string& output)
{
    Environment env;
    env.Set("XDG_CACHE_HOME", cacheHome.c_str());
    env.Set("TALLIS_FONT_START_OUTPUT", output.c_str());
    const std::string self = executable_path();
    std::vector<std::string> arguments = {self, "--gtest_also_run_disabled_tests",
                                          "--gtest_filter=FontEngineStart.DISABLED_Report"};
    // argv points into the strings of arguments, which must therefore stay unchanged until the
    // spawn, and the list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's own test output goes to /dev/null, so it does not mix with the results of this
    // run.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    Start start;
    if (posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        const std::string text = read_file(output);
        start.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty();
        start.readConfiguration = text.compare(0, 2, "1 ") == 0;
        // For example, "1 Sans/Book/9.500000" sets readConfiguration and leaves
        // "Sans/Book/9.500000" here.
        start.plain = text.size() > 2 ? text.substr(2) : std::string();
    }
    posix_spawn_file_actions_destroy(&actions);
    // The next start uses the same path, and a report left behind could pass for its own.
    unlink(output.c_str());
    return start;
}

// A first start reads fontconfig's configuration and keeps its answers; the next one finds the
// same faces without reading it, until what the answers depend on changes.
TEST(FontEngineStart, TheNextStartTakesTheKeptAnswers)
{
    TempFolder folder;
    const std::string home = (folder / "cache");
    const std::string output = (folder / "start");
    const Start first = StartEngine(home, output);
    ASSERT_TRUE(first.ran);
    EXPECT_TRUE(first.readConfiguration);
    ASSERT_FALSE(first.plain.empty());
    struct stat st;
    EXPECT_EQ(stat((home + "/tallis/font-matches").c_str(), &st), 0);

    const Start second = StartEngine(home, output);
    ASSERT_TRUE(second.ran);
    EXPECT_FALSE(second.readConfiguration);
    EXPECT_EQ(second.plain, first.plain);

    // Fontconfig told to read other settings: the answers are asked for again.
    Environment language;
    // Set in this process, the variable reaches the child through environ, while the cache and
    // fonts stay as they were.
    language.Set("FC_LANG", "de");
    const Start third = StartEngine(home, output);
    ASSERT_TRUE(third.ran);
    EXPECT_TRUE(third.readConfiguration);
    EXPECT_EQ(third.plain, first.plain);
}

// The part that runs in the started process.
TEST(FontEngineStart, DISABLED_Report)
{
    const char* output = getenv("TALLIS_FONT_START_OUTPUT");
    // Without the variable, as when disabled tests are run by hand, the test fails here and writes
    // nothing.
    ASSERT_NE(output, nullptr);
    // Measuring the plain font starts the engine, as the first frame does.
    font_height height;
    be_plain_font->GetHeight(&height);
    font_family family;
    font_style style;
    be_plain_font->GetFamilyAndStyle(&family, &style);
    FontEngine& engine = FontEngine::Default();
    const std::string text = std::string(engine.ConfigurationRead() ? "1 " : "0 ") + family + "/" +
                             style + "/" + std::to_string(height.ascent);
    write_file(output, text);
}

} // namespace
