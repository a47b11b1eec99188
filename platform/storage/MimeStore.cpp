// The store's files hold "key=value" lines: preferred_app, sniffer and any number of glob.
// A type's file is named after the type with its slash turned into '=', a character that no
// type may hold, so every type has one file and no name can leave the folder.
#include "platform/storage/MimeStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/FindDirectory.h"
#include "platform/storage/SafeSave.h"
#include "platform/support/AppIdentity.h"

namespace {

// A store file is a few lines; anything much larger is not ours.
const size_t kMaxFileSize = 64 * 1024;

std::string file_name(const std::string& type)
{
    std::string name = type;
    for (char& c : name) {
        if (c == '/')
            c = '=';
    }
    return name;
}

// Inverse of file_name: "image=png" reads back as "image/png". The round trip is exact only
// because a valid type holds no '=' of its own.
std::string type_name(const std::string& file)
{
    std::string type = file;
    for (char& c : type) {
        if (c == '=')
            c = '/';
    }
    return type;
}

// The store is line-based, so a newline inside a value would end its line and let the rest be read
// as another key. Write refuses such values before it touches the disk.
bool printable(const std::string& value)
{
    // Taken as unsigned, so the bytes of UTF-8 text (0x80 and up) pass; as signed chars they would
    // be negative and fall below 0x20.
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

// Lines without '=' and unknown keys are skipped, so parsing never fails. A repeated preferred_app
// or sniffer keeps the last value, while globs are appended: the caller must pass a fresh record.
status_t parse(const std::string& text, MimeRecord* record)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Only the first '=' splits the line, so a value may hold more of them: "sniffer=a=b"
        // gives the value "a=b".
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "preferred_app")
            record->preferredApp = value;
        else if (key == "sniffer")
            record->snifferRule = value;
        else if (key == "glob" && !value.empty())
            record->globs.push_back(value);
    }
    return B_OK;
}

status_t read_file(const std::string& path, MimeRecord* record)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return errno == ENOENT ? B_ENTRY_NOT_FOUND : B_ERROR;
    std::string text;
    char buffer[4096];
    // The last chunk is usually short, which fails the read but still leaves a count. A file of
    // 5000 bytes gives 4096, then 904, then 0, which ends the loop.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        if (text.size() > kMaxFileSize)
            return B_BAD_DATA;
    }
    return parse(text, record);
}

// Makes one level only; a folder that is already there counts as success, so every write may call
// this.
status_t make_folder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return -errno;
    return B_OK;
}

// The listing of the store is kept until the folder changes. A folder's time may be as coarse
// as a clock tick, so a listing read within kRacyTime of the folder's last change is not trusted:
// a second change in the same tick would leave the time as it was.
const int64 kRacyTime = 50 * 1000 * 1000;

// Guards all the cache variables below, which describe one listing and change together in All.
std::mutex gCacheLock;
std::shared_ptr<const std::vector<MimeStore::Entry>> gCache;
std::string gCacheFolder;
struct timespec gCacheTime = {0, 0};
// 0 means that the folder did not exist when the listing was made.
ino_t gCacheInode = 0;
bool gCacheRacy = false;

int64 nanoseconds(const struct timespec& time)
{
    return int64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Dropping the pointer is enough, since All tests it before the other variables. The lock is not
// recursive, so the caller must not hold it.
void forget_listing()
{
    std::lock_guard<std::mutex> guard(gCacheLock);
    gCache.reset();
}

} // namespace

std::string MimeStore::Folder()
{
    BPath data;
    find_directory(B_USER_DATA_DIRECTORY, &data);
    return std::string(data.Path() != nullptr ? data.Path() : "/tmp") + "/" +
           app_identity().folder + "/mime";
}

status_t MimeStore::Read(const std::string& type, MimeRecord* record)
{
    if (record == nullptr || type.empty())
        return B_BAD_VALUE;
    *record = MimeRecord();
    const status_t status = read_file(Folder() + "/" + file_name(type), record);
    // A file without any known key parses well but says nothing, so it counts as no entry.
    if (status == B_OK && record->Empty())
        return B_ENTRY_NOT_FOUND;
    return status;
}

status_t MimeStore::Write(const std::string& type, const MimeRecord& record)
{
    if (type.empty() || !printable(record.preferredApp) || !printable(record.snifferRule))
        return B_BAD_VALUE;
    for (const std::string& glob : record.globs) {
        if (glob.empty() || !printable(glob))
            return B_BAD_VALUE;
    }
    const std::string folder = Folder();
    const std::string path = folder + "/" + file_name(type);
    if (record.Empty()) {
        const int result = unlink(path.c_str());
        // Saved at once, because forget_listing may change errno before it is tested.
        const int error = errno;
        forget_listing();
        if (result != 0 && error != ENOENT)
            return -error;
        return B_OK;
    }

    BPath data;
    status_t status = find_directory(B_USER_DATA_DIRECTORY, &data, true);
    // mkdir makes one level at a time, so the parent, the path with "/mime" cut off, has to come
    // first.
    if (status == B_OK)
        status = make_folder(folder.substr(0, folder.rfind('/')));
    if (status == B_OK)
        status = make_folder(folder);
    if (status != B_OK)
        return status;

    std::string text;
    if (!record.preferredApp.empty())
        text += "preferred_app=" + record.preferredApp + "\n";
    if (!record.snifferRule.empty())
        text += "sniffer=" + record.snifferRule + "\n";
    for (const std::string& glob : record.globs)
        text += "glob=" + glob + "\n";

    SafeSave save;
    status = save.Begin(path.c_str());
    if (status != B_OK)
        return status;
    if (fwrite(text.data(), 1, text.size(), save.Stream()) != text.size()) {
        save.Abort();
        return B_IO_ERROR;
    }
    status = save.Commit();
    // Done whatever Commit returned, so that the next All reads the folder instead of relying on
    // its time.
    forget_listing();
    return status;
}

std::shared_ptr<const std::vector<MimeStore::Entry>> MimeStore::All()
{
    const std::string folder = Folder();
    // Taken before the folder is read: a change made during the reading gives the folder a newer
    // time than the one kept, and the next call reads again.
    struct stat st;
    const bool exists = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);

    std::lock_guard<std::mutex> guard(gCacheLock);
    // An existing folder must match in path, inode and time to the nanosecond; a missing one
    // matches a listing that was also made without a folder.
    if (gCache != nullptr && !gCacheRacy && gCacheFolder == folder &&
        (exists ? st.st_ino == gCacheInode && st.st_mtim.tv_sec == gCacheTime.tv_sec &&
                      st.st_mtim.tv_nsec == gCacheTime.tv_nsec
                : gCacheInode == 0))
        return gCache;

    auto entries = std::make_shared<std::vector<Entry>>();
    if (exists) {
        if (DIR* dir = opendir(folder.c_str())) {
            while (struct dirent* item = readdir(dir)) {
                if (item->d_name[0] == '.')
                    continue;
                Entry entry;
                entry.type = type_name(item->d_name);
                // One unreadable, oversized or empty file is left out without failing the whole
                // listing.
                if (read_file(folder + "/" + item->d_name, &entry.record) != B_OK ||
                    entry.record.Empty())
                    continue;
                // A rule that does not parse costs the type only its clauses; its globs and
                // preferred application stay in the listing.
                if (!entry.record.snifferRule.empty() &&
                    MimeSniffer::ParseRule(entry.record.snifferRule.c_str(), &entry.clauses,
                                           nullptr) != B_OK)
                    entry.clauses.clear();
                entries->push_back(entry);
            }
            closedir(dir);
        }
    }
    // Callers that still hold the former listing keep it alive through their own pointer; it is
    // replaced here, not altered.
    gCache = entries;
    gCacheFolder = folder;
    gCacheInode = exists ? st.st_ino : 0;
    gCacheTime = exists ? st.st_mtim : timespec{0, 0};
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // A folder changed 20 ms ago gives 20,000,000, below the limit, so the next call reads again;
    // at 60 ms the listing may be reused. A folder time in the future gives a negative age and
    // also counts as racy.
    gCacheRacy = exists && nanoseconds(now) - nanoseconds(st.st_mtim) < kRacyTime;
    return gCache;
}
