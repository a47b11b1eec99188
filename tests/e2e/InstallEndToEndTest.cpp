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
#include <ftw.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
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
        "/share/applications/tallis.desktop",
        "/share/mime/packages/tallis.xml",
        "/share/doc/" TALLIS_APP_NAME "/" TALLIS_APP_NAME "SUM",
    };
    for (const char* picture : {"document-window.png", "edit-window.png", "save-panel-desktop.png",
                                "about-box.png", "system-window.png", "animate-dialog.png"})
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

std::string Install(const std::string& stage, const std::string& prefix, int& status)
{
    std::string output;
    status = Shell("DESTDIR=" + Quoted(stage) + " " + Quoted(TALLIS_CMAKE) + " --install " +
                       Quoted(TALLIS_BINARY_DIR) + " --prefix " + Quoted(prefix),
                   &output);
    return output;
}

std::string Uninstall(const std::string& stage, const std::string& prefix, int& status)
{
    std::string output;
    status = Shell(Quoted(TALLIS_SOURCE_DIR "/tools/uninstall.sh") + " " +
                       Quoted(TALLIS_BINARY_DIR "/install_manifest.txt") + " " + Quoted(prefix) +
                       " " + Quoted(stage),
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
    {"/opt/tallis", "Exec=\"/opt/tallis/bin/tallis\" %F", "TryExec=/opt/tallis/bin/tallis"},
    {"/usr/local", "Exec=tallis %F", "TryExec=tallis"},
};

TEST(InstallEndToEnd, TheInstalledTreeWorksOnTheDesktopAndUninstallLeavesNothing)
{
    for (const InstallCase& install : kInstalls) {
        SCOPED_TRACE(install.prefix);
        TempFolder stage;
        const std::string prefix = install.prefix;
        const std::string top = stage.Path() + prefix;
        int status = -1;
        const std::string installed = Install(stage.Path(), prefix, status);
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

        // Uninstalling removes every file and the manual's folder.
        const std::string removed = Uninstall(stage.Path(), prefix, status);
        EXPECT_EQ(0, status) << removed;
        EXPECT_EQ(std::set<std::string>(), FilesBelow(stage.Path()));
        EXPECT_FALSE(Exists(top + "/share/doc/" TALLIS_APP_NAME));
    }
}

} // namespace
