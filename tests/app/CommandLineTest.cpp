// The program's command line: --help and --version answer without a display and exit, an
// unknown option is refused with the usage, "--" ends the options, and a document named at
// launch that does not exist is told in an alert while the program goes on as without it.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/TallisApp.h"
#include "foundation/LibFiles.h"
#include "platform/app/BRoster.h"
#include "tests/app/AppTestSupport.h"

#include "TallisConfig.h"

using namespace app_test;

namespace {

struct ProgramRun
{
    int status;
    std::string out;
    std::string errors;
};

// Runs the real program with the arguments (each quoted for the shell) and without a display,
// a runtime folder or a session bus; its cache and data folders are the scratch folder's, so
// that anything it makes there shows.
ProgramRun RunProgram(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                      const std::string& out = "")
{
    mkdir(folder.Join("cache").c_str(), 0700);
    mkdir(folder.Join("data").c_str(), 0700);
    std::string command = "cd '" + folder.Path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          "-u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS -u TALLIS_DISPLAY " +
                          "XDG_CACHE_HOME='" + folder.Join("cache") + "' XDG_DATA_HOME='" +
                          folder.Join("data") + "' '" TALLIS_PROGRAM "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    const std::string outFile = out.empty() ? folder.Join("out") : out;
    command += " >'" + outFile + "' 2>'" + folder.Join("errors") + "' </dev/null";
    const int status = system(command.c_str());
    ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", ""};
    if (out.empty())
        run.out = ReadBytes(outFile).value_or("");
    run.errors = ReadBytes(folder.Join("errors")).value_or("");
    return run;
}

// The names in the folder, "." and ".." aside.
std::vector<std::string> Entries(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

const char kUsageLine[] = "Usage: tallis [OPTION]... [FILE]...\n";

TEST(CommandLineProgramTest, HelpPrintsTheUsageTheOptionsAndTheManualAndExits)
{
    const std::string manual = std::string(TALLIS_BINARY_DIR) + "/share/doc/Tallis/TallisSUM";
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        ScratchFolder folder;
        const ProgramRun run = RunProgram(folder, {option});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.out.rfind(kUsageLine, 0), 0u) << run.out;
        for (const char* line : {"\n  -h, --help ", "\n  -v, --version ", "\n  -- "})
            EXPECT_NE(run.out.find(line), std::string::npos) << line;
        EXPECT_NE(run.out.find("\nThe manual: " + manual + "\n"), std::string::npos) << run.out;
        // Nothing was started that makes the program's folders: no fonts, no display.
        EXPECT_TRUE(Entries(folder.Join("cache")).empty());
        EXPECT_TRUE(Entries(folder.Join("data")).empty());
    }
}

// The version is the one the about box shows: the version record of the program's own file.
TEST(CommandLineProgramTest, VersionPrintsTheNameAndTheAboutBoxVersionAndExits)
{
    const std::string version = LibGetAppVersion(TALLIS_PROGRAM).String();
    ASSERT_TRUE(std::regex_match(version, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << version;
    for (const char* option : {"--version", "-v"}) {
        SCOPED_TRACE(option);
        ScratchFolder folder;
        const ProgramRun run = RunProgram(folder, {option});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.out, std::string(TALLIS_APP_NAME) + " " + version + "\n");
        EXPECT_EQ(run.errors, "");
        EXPECT_TRUE(Entries(folder.Join("cache")).empty());
    }
}

TEST(CommandLineProgramTest, AnUnknownOptionGivesTheUsageOnStandardErrorAndStatusTwo)
{
    const struct
    {
        std::vector<std::string> arguments;
        const char* refused;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"--help=yes"}, "--help=yes"},
        // Short options are not bundled.
        {{"-hv"}, "-hv"},
        {{"--vers"}, "--vers"},
        // The first option decides: documents and later options are not looked at.
        {{"a.tals", "--nope", "--help"}, "--nope"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.refused);
        ScratchFolder folder;
        const ProgramRun run = RunProgram(folder, each.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.errors.rfind("tallis: unknown option '" + std::string(each.refused) + "'\n" +
                                       kUsageLine,
                                   0),
                  0u)
            << run.errors;
        EXPECT_NE(run.errors.find("--version"), std::string::npos);
    }
}

// An answer that cannot be written is an error, not a silent success.
TEST(CommandLineProgramTest, AnAnswerThatCannotBeWrittenFails)
{
    ScratchFolder folder;
    const ProgramRun run = RunProgram(folder, {"--version"}, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("No space left on device"), std::string::npos) << run.errors;
}

std::string InCurrentFolder(const std::string& leaf)
{
    char folder[PATH_MAX];
    return std::string(getcwd(folder, sizeof(folder)) != nullptr ? folder : "") + "/" + leaf;
}

TEST(CommandLineTest, OptionsEndAtTheDoubleDashAndDocumentsBecomeAbsolute)
{
    const struct
    {
        std::vector<const char*> arguments;
        CommandLine::Task task;
        std::vector<std::string> documents;
    } cases[] = {
        {{}, CommandLine::kRunProgram, {}},
        {{"/cursors/a.tals", "b.tals"},
         CommandLine::kRunProgram,
         {"/cursors/a.tals", InCurrentFolder("b.tals")}},
        {{"--", "-n.tals", "--help", "--"},
         CommandLine::kRunProgram,
         {InCurrentFolder("-n.tals"), InCurrentFolder("--help"), InCurrentFolder("--")}},
        // A lone dash is a document's name.
        {{"-"}, CommandLine::kRunProgram, {InCurrentFolder("-")}},
        {{"a.tals", "--help"}, CommandLine::kPrintHelp, {}},
        {{"-v", "--bogus"}, CommandLine::kPrintVersion, {}},
        {{"--bogus", "-h"}, CommandLine::kRefuseOption, {}},
    };
    for (const auto& each : cases) {
        std::vector<const char*> argv = {"tallis"};
        argv.insert(argv.end(), each.arguments.begin(), each.arguments.end());
        SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
        const CommandLine line(int(argv.size()), argv.data());
        EXPECT_EQ(line.WhatToDo(), each.task);
        if (each.task == CommandLine::kRunProgram) {
            EXPECT_EQ(line.Documents(), each.documents);
        }
    }
}

BApplication* MakeApp()
{
    return new TallisApp;
}

std::string Missing(const std::string& path)
{
    return "Unable to open '" + path + "': No such file or directory";
}

// Each document that is not there is told in an alert of its own, naming it; then the program
// is as a launch without it: the documents that are there, else one untitled window.
TEST(MissingDocumentTest, IsToldAndTheLaunchGoesOnWithoutIt)
{
    const struct
    {
        const char* label;
        std::vector<std::string> present;
        std::vector<std::string> missing;
        const char* title;
    } cases[] = {
        {"OneMissing", {}, {"gone.tals"}, "Untitled 1"},
        {"TwoMissing", {}, {"gone.tals", "no such folder/other.tals"}, "Untitled 1"},
        {"BesideADocument", {"here.tals"}, {"gone.tals"}, "here.tals"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.label);
        ScratchFolder folder;
        std::vector<std::string> arguments;
        for (const std::string& leaf : each.present)
            arguments.push_back(WriteDocument(folder.Join(leaf), 2));
        for (const std::string& leaf : each.missing)
            arguments.push_back(folder.Join(leaf));
        AppRunner runner;
        // A start waits until the application is idle, which it is not while an alert holds it.
        std::thread start([&] { runner.Start(MakeApp, arguments); });
        for (const std::string& leaf : each.missing) {
            BAlert* alert = WaitForAlertText(runner, Missing(folder.Join(leaf)));
            ASSERT_NE(alert, nullptr) << runner.ShownAlertText();
            // The window of the launch is up beneath it.
            EXPECT_NE(FindDocument(runner, each.title), nullptr);
            EXPECT_EQ(alert->AlertType(), B_STOP_ALERT);
            EXPECT_TRUE(ClickAlertButton(runner, alert, 0));
        }
        start.join();
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(runner.ShownAlert(), nullptr) << runner.ShownAlertText();
        EXPECT_EQ(CountDocuments(runner), 1);
        TalsWindow* window = FindDocument(runner, each.title);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(CountCursors(window), each.present.empty() ? 0 : 2);
        EXPECT_FALSE(IsDirty(window));
        EXPECT_TRUE(runner.NativeState(window).shown);
        ThrowAwayDocuments(runner);
    }
}

// A later launch hands what it names to the running program, which tells of a document that
// is not there and opens nothing for it.
TEST(MissingDocumentTest, NamedByALaterLaunchIsToldByTheRunningProgram)
{
    ScratchFolder folder;
    const std::string kept = WriteDocument(folder.Join("kept.tals"), 1);
    AppRunner runner;
    runner.Start(MakeApp, {kept});
    ASSERT_NE(WaitForDocument(runner, "kept.tals"), nullptr);

    // What the instance posts for the arguments of a handed-over launch that name no file.
    const std::string gone = folder.Join("gone.tals");
    const char* const arguments[] = {gone.c_str()};
    EXPECT_EQ(be_roster->Launch(TALLIS_APP_SIGNATURE, 1, arguments), B_ALREADY_RUNNING);
    BAlert* alert = WaitForAlertText(runner, Missing(gone));
    ASSERT_NE(alert, nullptr) << runner.ShownAlertText();
    EXPECT_TRUE(ClickAlertButton(runner, alert, 0));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CountDocuments(runner), 1);
    EXPECT_NE(FindDocument(runner, "kept.tals"), nullptr);
    ThrowAwayDocuments(runner);
}

} // namespace
