// Scratch folders, file helpers and private mounts for the storage tests.
#pragma once

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <map>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// A fresh folder per test, removed with everything in it afterwards. Its path is canonical, so
// paths that the layer resolves compare equal to paths built from it.
class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/tallis-storage-XXXXXX";
        char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr) << "mkdtemp: " << strerror(errno);
        char resolved[PATH_MAX];
        fPath = made != nullptr && realpath(made, resolved) != nullptr ? resolved : "";
    }

    ~TempFolder()
    {
        if (!fPath.empty())
            nftw(fPath.c_str(), &RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    }

    const std::string& Path() const { return fPath; }
    std::string operator/(const std::string& name) const { return fPath + "/" + name; }

private:
    static int RemoveOne(const char* path, const struct stat*, int, struct FTW*)
    {
        remove(path);
        return 0;
    }

    std::string fPath;
};

inline void write_file(const std::string& path, const std::string& content)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path << ": " << strerror(errno);
    ASSERT_EQ(fwrite(content.data(), 1, content.size(), file), content.size());
    ASSERT_EQ(fclose(file), 0);
}

inline std::string read_file(const std::string& path)
{
    std::string content;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return "<missing>";
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
        content.append(buffer, count);
    fclose(file);
    return content;
}

// The names in a folder, "." and ".." left out, sorted.
inline std::vector<std::string> list_folder(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return names;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The exit code of a child that could not get namespaces of its own.
const int kNoPrivateMounts = 77;

inline bool write_proc(const char* path, const std::string& text)
{
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return written;
}

// Runs the body in a child process with its own user and mount namespaces, as "unshare -rm"
// would, so it may mount without privileges; gives the body's exit code, or kNoPrivateMounts.
inline int run_in_private_mounts(const std::function<int()>& body)
{
    pid_t child = fork();
    if (child == 0) {
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !write_proc("/proc/self/setgroups", "deny") ||
            !write_proc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !write_proc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(kNoPrivateMounts);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Sets environment variables for the length of a test and puts them back afterwards.
class Environment
{
public:
    ~Environment()
    {
        for (auto& saved : fSaved) {
            if (saved.second.first)
                setenv(saved.first.c_str(), saved.second.second.c_str(), 1);
            else
                unsetenv(saved.first.c_str());
        }
    }
    void Set(const char* name, const char* value)
    {
        if (fSaved.find(name) == fSaved.end()) {
            const char* old = getenv(name);
            fSaved[name] = {old != nullptr, old != nullptr ? old : ""};
        }
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    std::map<std::string, std::pair<bool, std::string>> fSaved;
};
