// The installed program, as `make install` puts it on the desktop: the build is installed into
// a staging folder (DESTDIR) under two prefixes, and each tree is checked file by file. The
// desktop entry passes desktop-file-validate and names the program as the prefix needs; the
// description of the document type is taken by update-mime-database, after which the desktop
// (gio) recognises documents written by the program by their name and by their version header;
// the installed program on a real display hands the opener its installed manual on "Help...";
// and the uninstall script that `make uninstall` runs leaves nothing of it behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TallisConfig.h"
#include "document/CursorListItem.h"
#include "document/DocumentFile.h"
#include "platform/storage/BFile.h"
#include "platform/support/BList.h"
#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

using namespace e2e_test;

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The folder of the CMake that built the tree, for the install script to find it first.
std::string CMakeFolder()
{
    const std::string cmake = TALLIS_CMAKE;
    return cmake.substr(0, cmake.rfind('/'));
}

// Installs from the build folder rewrite its manifest and its record of the last install, so
// the tests that install hold this lock (ctest runs them side by side).
class InstallLock
{
public:
    InstallLock()
        : fFile(open(TALLIS_BINARY_DIR "/install.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        fHeld = fFile >= 0 && flock(fFile, LOCK_EX) == 0;
        // A run that stopped half-way may have left its record: this test's install is not
        // that one's.
        if (fHeld) {
            unlink(TALLIS_BINARY_DIR "/installed-files.txt");
            unlink(TALLIS_BINARY_DIR "/installed-prefix");
        }
    }
    ~InstallLock()
    {
        if (fFile >= 0)
            close(fFile);
    }
    bool Held() const { return fHeld; }

private:
    int fFile;
    bool fHeld = false;
};

// Runs a shell command; its exit status, with what it printed (standard output and error).
int Shell(const std::string& command, std::string* output = nullptr)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    std::string text;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        text.append(buffer, count);
    const int status = pclose(pipe);
    if (output != nullptr)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> gFiles;
std::string gTop;
int Collect(const char* path, const struct stat*, int type, struct FTW*)
{
    if (type == FTW_F || type == FTW_SL)
        gFiles.insert(std::string(path).substr(gTop.size()));
    return 0;
}

// Every file (and symbolic link) below the folder, as paths from it ("/usr/bin/tallis").
std::set<std::string> FilesBelow(const std::string& folder)
{
    gFiles.clear();
    gTop = folder;
    nftw(folder.c_str(), Collect, 16, FTW_PHYS);
    return gFiles;
}

// What an install puts under its prefix.
std::set<std::string> ExpectedFiles(const std::string& prefix)
{
    std::vector<std::string> files = {
        "/bin/tallis",
        "/bin/tallis-header",
        "/bin/tallis-convert",
        "/share/applications/tallis.desktop",
        "/share/mime/packages/tallis.xml",
        "/share/metainfo/" TALLIS_APPSTREAM_ID ".metainfo.xml",
        "/share/man/man1/tallis.1",
        "/share/man/man1/tallis-header.1",
        "/share/man/man1/tallis-convert.1",
        "/share/doc/" TALLIS_APP_NAME "/" TALLIS_APP_NAME "SUM",
        "/share/doc/" TALLIS_APP_NAME "/CursorThemes.html",
        "/share/doc/" TALLIS_APP_NAME "/LICENSE",
    };
    for (const char* picture :
         {"document-window.png", "edit-window.png", "save-panel-desktop.png", "about-box.png",
          "system-window.png", "animate-dialog.png", "compare-hot-spots.png", "export-panel.png"})
        files.push_back(std::string("/share/doc/" TALLIS_APP_NAME "/screenshots/") + picture);
    for (const char* size : {"16x16", "32x32", "64x64", "128x128", "256x256"}) {
        files.push_back(std::string("/share/icons/hicolor/") + size + "/apps/tallis.png");
        files.push_back(std::string("/share/icons/hicolor/") + size + "/mimetypes/text-x-tals.png");
    }
    std::set<std::string> expected;
    for (const std::string& file : files)
        expected.insert(prefix + file);
    return expected;
}

// Installs the build as `make install` does (tools/install.sh), with the environment given
// before the command (NAME=value ...).
std::string Install(const std::string& environment, const std::string& stage,
                    const std::string& prefix, int& status)
{
    std::string output;
    status = Shell(environment + " PATH=" + Quoted(CMakeFolder()) + ":\"$PATH\" " +
                       Quoted(TALLIS_SOURCE_DIR "/tools/install.sh") + " " +
                       Quoted(TALLIS_BINARY_DIR) + " " + Quoted(prefix) + " " + Quoted(stage),
                   &output);
    return output;
}

// `make uninstall` of the build, with the make variables given (PREFIX=..., or none).
std::string Uninstall(const std::string& environment, const std::string& variables, int& status)
{
    std::string output;
    status = Shell("env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL " + environment + " make -s -C " +
                       Quoted(TALLIS_SOURCE_DIR) +
                       " uninstall PROGRAM_BUILD=" + Quoted(TALLIS_BINARY_DIR) + " " + variables,
                   &output);
    return output;
}

// Writes the cursors (records) as a document, through the writer that the program saves with.
bool WriteDocument(const std::string& path, const std::vector<std::string>& records)
{
    BList items;
    for (const std::string& record : records)
        items.AddItem(new CursorListItem(reinterpret_cast<const unsigned char*>(record.data()),
                                         record.size()));
    BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
    const bool written = file.InitCheck() == B_OK && DocumentFile::Write(file, items) == B_OK;
    for (int32 i = 0; i < items.CountItems(); i++)
        delete static_cast<CursorListItem*>(items.ItemAt(i));
    return written;
}

// The type that the desktop gives a file, from the MIME database of the data folder alone.
std::string DesktopTypeOf(const std::string& data, const std::string& empty,
                          const std::string& path)
{
    std::string output;
    Shell("XDG_DATA_HOME=" + Quoted(data) + " XDG_DATA_DIRS=" + Quoted(empty) +
              " gio info -a standard::content-type " + Quoted(path),
          &output);
    const std::string key = "standard::content-type: ";
    const size_t at = output.find(key);
    if (at == std::string::npos)
        return "(none: " + output + ")";
    return output.substr(at + key.size(), output.find('\n', at) - at - key.size());
}

const Drawing kPlus = {
    "................", "................", "................", "................",
    ".......#........", ".......#........", ".......#........", "....#######.....",
    ".......#........", ".......#........", ".......#........", "................",
    "................", "................", "................", "................",
};

struct InstallCase
{
    const char* prefix;
    // The desktop entry's command and the program it tries: plain under the prefixes that are
    // on every PATH, the full path elsewhere.
    const char* exec;
    const char* tryExec;
};

const InstallCase kInstalls[] = {
    {"/opt/tallis", "Exec=/opt/tallis/bin/tallis %F", "TryExec=/opt/tallis/bin/tallis"},
    {"/usr/local", "Exec=tallis %F", "TryExec=tallis"},
};

TEST(InstallEndToEnd, TheInstalledTreeWorksOnTheDesktopAndUninstallLeavesNothing)
{
    const InstallLock lock;
    ASSERT_TRUE(lock.Held());
    for (const InstallCase& install : kInstalls) {
        SCOPED_TRACE(install.prefix);
        TempFolder stage;
        const std::string prefix = install.prefix;
        const std::string top = stage.Path() + prefix;
        int status = -1;
        const std::string installed = Install("", stage.Path(), prefix, status);
        ASSERT_EQ(0, status) << installed;

        // Exactly the expected files, the programs among them runnable.
        EXPECT_EQ(ExpectedFiles(prefix), FilesBelow(stage.Path()));
        for (const char* program : {"/bin/tallis", "/bin/tallis-header"})
            EXPECT_EQ(0, access((top + program).c_str(), X_OK)) << program;

        // The desktop entry is valid and opens documents of the type with the program.
        const std::string entry = top + "/share/applications/tallis.desktop";
        std::string validation;
        EXPECT_EQ(0, Shell("desktop-file-validate " + Quoted(entry), &validation)) << validation;
        EXPECT_EQ(std::string::npos, validation.find("error")) << validation;
        const std::string text = TempFolder::ReadFile(entry);
        for (const std::string& line :
             {std::string(install.exec), std::string(install.tryExec),
              std::string("MimeType=" TALLIS_DOC_MIME_TYPE ";"), std::string("Icon=tallis"),
              std::string("Name=" TALLIS_APP_NAME), std::string("Type=Application")})
            EXPECT_NE(std::string::npos, text.find("\n" + line + "\n")) << line << " in\n" << text;
        EXPECT_NE(std::string::npos, text.find("Categories=Graphics;")) << text;
        EXPECT_NE(std::string::npos, text.find(";Development;")) << text;

        // Software centres take the metainfo as it is; the manual pages read without a warning.
        std::string listed;
        EXPECT_EQ(0, Shell("appstreamcli validate --no-net " +
                               Quoted(top + "/share/metainfo/" TALLIS_APPSTREAM_ID ".metainfo.xml"),
                           &listed))
            << listed;
        for (const char* page : {"tallis.1", "tallis-header.1", "tallis-convert.1"}) {
            std::string warnings;
            EXPECT_EQ(0, Shell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l " +
                                   Quoted(top + "/share/man/man1/" + page) + " 2>&1 >/dev/null",
                               &warnings));
            EXPECT_EQ("", warnings) << page;
        }

        // The type's description, in a MIME database of its own, is taken, and the desktop
        // then knows documents by their name and by their first ten bytes.
        TempFolder data;
        TempFolder empty;
        ASSERT_EQ(0, Shell("mkdir -p " + Quoted(data.Join("mime/packages")) + " && cp " +
                           Quoted(top + "/share/mime/packages/tallis.xml") + " " +
                           Quoted(data.Join("mime/packages/"))));
        std::string updated;
        ASSERT_EQ(0, Shell("update-mime-database " + Quoted(data.Join("mime")), &updated))
            << updated;
        EXPECT_TRUE(Exists(data.Join("mime/" TALLIS_DOC_MIME_TYPE ".xml")));
        const std::string record = CursorRecord("Plus", 7, 7, kPlus);
        std::string nearMiss = kVersionHeader + record;
        nearMiss[4] = '1';
        struct TypeCase
        {
            const char* leaf;
            std::vector<std::string> records;
            const char* expected;
        };
        const std::vector<TypeCase> types = {
            {"plus.tals", {record}, TALLIS_DOC_MIME_TYPE},
            {"plus", {record}, TALLIS_DOC_MIME_TYPE},
            {"empty", {}, TALLIS_DOC_MIME_TYPE},
        };
        for (const TypeCase& type : types) {
            const std::string path = data.Join(type.leaf);
            ASSERT_TRUE(WriteDocument(path, type.records)) << type.leaf;
            EXPECT_EQ(type.expected, DesktopTypeOf(data.Path(), empty.Path(), path)) << type.leaf;
        }
        // Another version's header is not taken for a document.
        TempFolder::WriteFile(data.Join("other"), nearMiss);
        EXPECT_NE(TALLIS_DOC_MIME_TYPE,
                  DesktopTypeOf(data.Path(), empty.Path(), data.Join("other")));

        // The installed program finds its installed manual: "Help..." hands it to the opener.
        {
            XServer server;
            std::string error;
            ASSERT_TRUE(server.Start(&error)) << error;
            TempFolder home;
            TempFolder bin;
            const StandInOpener opener(bin.Path(), home.Join("opened"));
            ASSERT_TRUE(opener.Ready());
            const pid_t program =
                server.Launch({top + "/bin/tallis"}, {"HOME=" + home.Path(), opener.Path()});
            ASSERT_GT(program, 0);
            ProgramGuard guard(program);
            ShownWindow document;
            ASSERT_TRUE(WaitForWindow(server, "Untitled 1", document));
            ASSERT_EQ(0, ChooseFromIconMenu(server, document, 1));
            const std::string help =
                "1\nfile://" + top + "/share/doc/" TALLIS_APP_NAME "/" TALLIS_APP_NAME "SUM\n";
            EXPECT_TRUE(WaitFor([&] { return opener.Calls() == help; }, std::chrono::seconds(30)))
                << opener.Calls();
            ASSERT_TRUE(server.CloseWindow(document.xid));
            int ended = -1;
            EXPECT_TRUE(XServer::WaitForExit(program, 30, ended));
            guard.Reaped();
            EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << ended;
        }

        // Uninstalling from elsewhere is refused, naming where the program is; from where it
        // was installed removes every file and the manual's folder.
        const std::string refused = Uninstall("", "PREFIX=/elsewhere", status);
        EXPECT_NE(0, status);
        EXPECT_NE(std::string::npos, refused.find("installed under " + prefix)) << refused;
        EXPECT_EQ(ExpectedFiles(prefix), FilesBelow(stage.Path()));
        const std::string removed =
            Uninstall("", "PREFIX=" + Quoted(prefix) + " DESTDIR=" + Quoted(stage.Path()), status);
        EXPECT_EQ(0, status) << removed;
        EXPECT_EQ(std::set<std::string>(), FilesBelow(stage.Path()));
        EXPECT_FALSE(Exists(top + "/share/doc/" TALLIS_APP_NAME));
    }
}

// A program that writes the arguments it was started with, one a line after their count, to a
// record: in the place of the installed program, it shows how an opener started it.
bool WriteStandIn(const std::string& path, const std::string& record)
{
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record << ".part'\n"
                        << "mv '" << record << ".part' '" << record << "'\n";
    return chmod(path.c_str(), 0755) == 0;
}

struct EntryCase
{
    const char* prefix;
    const char* exec; // as the entry writes it
    // GLib looks for the program under the command's first word as it is written, so a percent
    // sign, doubled as freedesktop.org's desktop entry format asks, leaves it nothing to start.
    bool glibStarts;
};

// The command is quoted only for the characters that freedesktop.org's desktop entry format
// reserves, and then escaped as it says; a percent sign is doubled.
const EntryCase kEntries[] = {
    {"/home/u/.local", "Exec=/home/u/.local/bin/tallis %F", true},
    {"/opt/My Tools", "Exec=\"/opt/My Tools/bin/tallis\" %F", true},
    {"/opt/a$b\"c`d's", "Exec=\"/opt/a\\\\$b\\\\\"c\\\\`d's/bin/tallis\" %F", true},
    {"/opt/50%", "Exec=/opt/50%%/bin/tallis %F", false},
};

TEST(InstallEndToEnd, TheDesktopEntryNamesTheProgramSoThatALauncherStartsIt)
{
    for (const EntryCase& entryCase : kEntries) {
        SCOPED_TRACE(entryCase.prefix);
        TempFolder stage;
        TempFolder scratch;
        const std::string prefix = entryCase.prefix;
        std::string output;
        ASSERT_EQ(0, Shell("DESTDIR=" + Quoted(stage.Path()) + " " + Quoted(TALLIS_CMAKE) +
                               " -DCMAKE_INSTALL_PREFIX=" + Quoted(prefix) +
                               " -DTALLIS_DESKTOP_TEMPLATE=" +
                               Quoted(TALLIS_BINARY_DIR "/resources/tallis.desktop.in") +
                               " -DTALLIS_DESKTOP_FOLDER=" + Quoted(scratch.Path()) + " -P " +
                               Quoted(TALLIS_SOURCE_DIR "/resources/InstallDesktopEntry.cmake"),
                           &output))
            << output;
        const std::string entry = stage.Path() + prefix + "/share/applications/tallis.desktop";
        const std::string text = TempFolder::ReadFile(entry);
        EXPECT_NE(std::string::npos, text.find(std::string("\n") + entryCase.exec + "\n")) << text;
        EXPECT_EQ(0, Shell("desktop-file-validate " + Quoted(entry), &output)) << output;
        if (!entryCase.glibStarts)
            continue;

        // GLib reads the command as freedesktop.org's desktop entry format says: with the entry's
        // Exec and TryExec pointing into the stage, it starts the program there with the document.
        const std::string program = stage.Path() + prefix + "/bin/tallis";
        ASSERT_EQ(0, Shell("mkdir -p " + Quoted(stage.Path() + prefix + "/bin")));
        ASSERT_TRUE(WriteStandIn(program, scratch.Join("arguments")));
        std::string staged = text;
        for (const std::string key : {"\nExec=", "\nTryExec="}) {
            const size_t at = staged.find(key);
            ASSERT_NE(std::string::npos, at);
            const bool quoted = staged[at + key.size()] == '"';
            // The stage's own path holds no reserved character: it goes in before the prefix.
            staged.insert(at + key.size() + (quoted ? 1 : 0), stage.Path());
        }
        TempFolder::WriteFile(scratch.Join("staged.desktop"), staged);
        const std::string document = scratch.Join("my cursors.tals");
        TempFolder::WriteFile(document, kVersionHeader);
        EXPECT_EQ(0, Shell("env -u DISPLAY -u WAYLAND_DISPLAY gio launch " +
                               Quoted(scratch.Join("staged.desktop")) + " " + Quoted(document),
                           &output))
            << output << staged;
        EXPECT_TRUE(
            WaitFor([&] { return Exists(scratch.Join("arguments")); }, std::chrono::seconds(30)));
        EXPECT_EQ("1\n" + document + "\n", TempFolder::ReadFile(scratch.Join("arguments")));
    }
}

// Every file below the folder whose text names the program or its document type.
std::vector<std::string> FilesNaming(const std::string& folder)
{
    std::vector<std::string> naming;
    for (const std::string& file : FilesBelow(folder)) {
        const std::string text = TempFolder::ReadFile(folder + file);
        if (text.find("tallis") != std::string::npos ||
            text.find(TALLIS_DOC_MIME_TYPE) != std::string::npos)
            naming.push_back(file);
    }
    return naming;
}

// A user's own install (PREFIX=~/.local, as the README says): a double click on a document in
// a desktop that xdg-open knows nothing of (its generic mode, which reads the desktop entry's
// command itself) starts the installed program with it; `make uninstall` without the prefix
// then removes it from there, and no database under it still names the program.
TEST(InstallEndToEnd, AUserInstallOpensDocumentsThroughXdgOpenAndUninstallsWithoutItsPrefix)
{
    if (Shell("command -v xdg-open") != 0)
        GTEST_SKIP() << "xdg-open is not installed (xdg-utils)";
    if (Shell("command -v mimetype") != 0)
        GTEST_SKIP() << "mimetype is not installed (libfile-mimeinfo-perl), which xdg-open's "
                        "generic mode needs to know a document's type";
    const InstallLock lock;
    ASSERT_TRUE(lock.Held());
    TempFolder home;
    TempFolder empty;
    const std::string prefix = home.Join(".local");
    const std::string user =
        "HOME=" + Quoted(home.Path()) + " XDG_DATA_HOME=" + Quoted(prefix + "/share") +
        " XDG_CONFIG_HOME=" + Quoted(home.Join(".config")) +
        " XDG_DATA_DIRS=" + Quoted(empty.Path()) + " XDG_CONFIG_DIRS=" + Quoted(empty.Path());
    int status = -1;
    const std::string installed = Install(user, "", prefix, status);
    ASSERT_EQ(0, status) << installed;
    ASSERT_TRUE(Exists(prefix + "/share/applications/mimeinfo.cache")) << installed;

    // The installed program's place holds a stand-in that records how it was started.
    const std::string program = prefix + "/bin/tallis";
    ASSERT_EQ(0, unlink(program.c_str()));
    ASSERT_TRUE(WriteStandIn(program, home.Join("arguments")));
    const std::string document = home.Join("plus.tals");
    ASSERT_TRUE(WriteDocument(document, {CursorRecord("Plus", 7, 7, kPlus)}));
    std::string output;
    // No desktop that xdg-open knows: no XDG_CURRENT_DESKTOP, no session of one, and a display
    // and a session bus where nothing answers.
    const std::string generic =
        "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u "
        "GNOME_DESKTOP_SESSION_ID -u MATE_DESKTOP_SESSION_ID -u XDG_SESSION_DESKTOP "
        "-u BROWSER DISPLAY=:99999 DBUS_SESSION_BUS_ADDRESS=unix:path=" +
        Quoted(home.Join("no-bus")) + " " + user;
    EXPECT_EQ(0, Shell(generic + " xdg-open " + Quoted(document), &output)) << output;
    EXPECT_TRUE(WaitFor([&] { return Exists(home.Join("arguments")); }, std::chrono::seconds(30)));
    EXPECT_EQ("1\n" + document + "\n", TempFolder::ReadFile(home.Join("arguments"))) << output;

    // Installing elsewhere from the same build would forget this install: it waits for its
    // uninstall.
    const std::string elsewhere = Install(user, "", home.Join("elsewhere"), status);
    EXPECT_NE(0, status);
    EXPECT_NE(std::string::npos, elsewhere.find("installed under " + prefix)) << elsewhere;
    EXPECT_FALSE(Exists(home.Join("elsewhere")));

    // The uninstall finds the prefix by itself; what the desktop's tools left under it names
    // the program no more.
    const std::string removed = Uninstall(user, "", status);
    EXPECT_EQ(0, status) << removed;
    EXPECT_FALSE(Exists(prefix + "/share/applications/tallis.desktop"));
    EXPECT_FALSE(Exists(prefix + "/bin/tallis"));
    EXPECT_TRUE(Exists(prefix + "/share/mime/mime.cache")) << removed;
    EXPECT_EQ(std::vector<std::string>(), FilesNaming(prefix));
    // It is forgotten: another uninstall has nothing to do.
    const std::string again = Uninstall(user, "", status);
    EXPECT_NE(0, status);
    EXPECT_NE(std::string::npos, again.find("Nothing to uninstall")) << again;
}

} // namespace
