// tallis-header: writes the C header of a cursor document, exactly as the program's Generate
// command does, so that builds can regenerate headers from their documents. The document is
// streamed: read once for the names (which must all be known before the first array is named)
// and once more for the arrays, a fixed number of records at a time, so that the memory taken
// is the names' alone, kept compactly, whatever else the document holds.
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "document/ArrayNamer.h"
#include "document/DocumentFormat.h"
#include "document/HeaderFile.h"
#include "document/HeaderFormat.h"
#include "document/TallisIdentity.h"
#include "platform/kernel/SystemInfo.h"
#include "platform/storage/BFile.h"

namespace {

const char* kUsage = "usage: tallis-header DOCUMENT [-o OUTPUT]\n"
                     "Writes the C header of a Tallis cursor document, by default to the\n"
                     "document's path followed by \".h\"; OUTPUT \"-\" is standard output.\n"
                     "The output is never the document itself.\n";

const size_t kRecord = DocumentFormat::kRecordSize;
// The document is read a block of records at a time; while this thread writes one block's
// arrays out, a few more blocks are read and formatted by helper threads, at most kSlots
// blocks in all (some 400 KB each): a fixed amount of memory, whatever the document's size.
const size_t kBlockRecords = 1024;
const size_t kSlots = 8;
const unsigned kMostHelpers = 3;

bool IsStandardOutput(const char* output)
{
    return strcmp(output, "-") == 0 || strcmp(output, "/dev/stdout") == 0;
}

status_t StreamFailed(const char* step, std::string& error)
{
    const status_t status = status_from_errno(errno);
    error = step;
    error += " failed: ";
    error += status_text(status);
    return status;
}

// One block of records, read from past the version header, each made sound as every reader
// makes it (a short last record reads with its missing bytes zero), and the text of its arrays.
// The names read are summed up, so that the second pass can tell whether the document is
// still the one the first pass read.
struct Block
{
    // Neither buffer is cleared when made: each page is touched first by what fills it.
    std::unique_ptr<unsigned char[]> records{new unsigned char[kBlockRecords * kRecord]};
    std::unique_ptr<char[]> text;
    size_t textRoom = 0;
    size_t textSize = 0;
    std::vector<ArrayNamer::Scanned> scanned; // for the first pass
    size_t first = 0;                         // the index of its first record in the document
    size_t count = 0;                         // fewer than kBlockRecords only at the end
    uint64_t sum = 0;
    status_t status = B_OK;
    bool ready = false;

    const char* NameAt(size_t i) const
    {
        return reinterpret_cast<const char*>(&records[i * kRecord]);
    }

    // Reads the block that starts at record first; a failed read leaves its status.
    void Read(BFile& file, size_t at)
    {
        first = at;
        count = 0;
        sum = 0xcbf29ce484222325ull;
        const off_t position = off_t(DocumentFormat::kHeaderSize + first * kRecord);
        size_t got = 0;
        const size_t size = kBlockRecords * kRecord;
        while (got < size) {
            const ssize_t read =
                file.ReadAt(position + off_t(got), records.get() + got, size - got);
            if (read < 0) {
                status = status_t(read);
                return;
            }
            if (read == 0)
                break;
            got += size_t(read);
        }
        count = (got + kRecord - 1) / kRecord;
        memset(records.get() + got, 0, count * kRecord - got);
        for (size_t i = 0; i < count; i++) {
            unsigned char* record = &records[i * kRecord];
            DocumentFormat::CheckRecord(record);
            uint64_t words[4] = {};
            memcpy(words, record, DocumentFormat::kNameSize);
            for (uint64_t word : words)
                sum = (sum ^ word) * 0x100000001b3ull;
        }
    }

    // What the namer needs to know of each name by itself.
    void Scan()
    {
        scanned.resize(count);
        for (size_t i = 0; i < count; i++)
            scanned[i] = ArrayNamer::Scan(NameAt(i));
    }

    // The arrays of the block's records, named by the namer.
    void Format(const ArrayNamer& namer)
    {
        size_t room = 0;
        for (size_t i = 0; i < count; i++)
            room += HeaderFormat::ArraySize(namer.Name(first + i, NameAt(i)).size());
        if (room > textRoom) {
            text.reset(new char[room]);
            textRoom = room;
        }
        char* out = text.get();
        for (size_t i = 0; i < count; i++) {
            const std::string_view name = namer.Name(first + i, NameAt(i));
            out = HeaderFormat::FormatArray(out, &records[i * kRecord + DocumentFormat::kNameSize],
                                            name.data(), name.size());
        }
        textSize = size_t(out - text.get());
    }
};

// What both passes read: the records, and the sum of the names of every block in turn.
struct Reading
{
    size_t count = 0;
    uint64_t sum = 0;

    void Add(const Block& block)
    {
        count += block.count;
        sum = (sum ^ block.sum) * 0x9e3779b97f4a7c15ull + block.count;
    }
};

// Reads the document's blocks and hands each to take, in their order, up to the last one or
// the first that failed (its status is returned). Helper threads read the blocks ahead and
// format their arrays when a namer is given, else scan their names; this thread takes them.
// With no helper to be had, or a short document, this thread does it all.
status_t ForEachBlock(BFile& file, std::vector<Block>& slots, size_t expected,
                      const ArrayNamer* namer, const std::function<void(const Block&)>& take)
{
    struct Shared
    {
        std::mutex lock;
        // Only this thread waits for a block to be ready, and only helpers for a free slot:
        // each is woken for what it waits for alone.
        std::condition_variable ready;
        std::condition_variable freed;
        size_t next = 0;  // the next block to be read
        size_t taken = 0; // the blocks taken
        bool stop = false;
    } shared;
    // Blocks that helpers of an earlier pass read past the end were never taken.
    for (Block& block : slots)
        block.ready = false;
    auto prepare = [&file, namer](Block& block, size_t index) {
        block.status = B_OK;
        try {
            block.Read(file, index * kBlockRecords);
            if (block.status == B_OK && namer != nullptr)
                block.Format(*namer);
            else if (block.status == B_OK)
                block.Scan();
        } catch (const std::bad_alloc&) {
            block.status = B_NO_MEMORY;
        }
    };
    auto help = [&shared, &slots, &prepare] {
        for (;;) {
            size_t index;
            {
                std::unique_lock<std::mutex> hold(shared.lock);
                shared.freed.wait(
                    hold, [&] { return shared.stop || shared.next < shared.taken + kSlots; });
                if (shared.stop)
                    return;
                index = shared.next++;
            }
            Block& block = slots[index % kSlots];
            prepare(block, index);
            {
                std::lock_guard<std::mutex> hold(shared.lock);
                block.ready = true;
            }
            shared.ready.notify_one();
        }
    };
    std::vector<std::thread> helpers;
    const size_t blocks = expected / kBlockRecords + 1;
    const size_t wanted =
        std::min<size_t>(std::min(kMostHelpers, std::thread::hardware_concurrency()), blocks / 2);
    for (size_t t = 0; t < wanted; t++) {
        try {
            helpers.emplace_back(help);
        } catch (const std::exception&) {
            break;
        }
    }

    status_t status = B_OK;
    for (size_t index = 0;; index++) {
        Block& block = slots[index % kSlots];
        if (helpers.empty()) {
            prepare(block, index);
        } else {
            std::unique_lock<std::mutex> hold(shared.lock);
            shared.ready.wait(hold, [&] { return block.ready; });
        }
        status = block.status;
        if (status == B_OK)
            take(block);
        const bool last = status != B_OK || block.count < kBlockRecords;
        {
            std::lock_guard<std::mutex> hold(shared.lock);
            block.ready = false;
            shared.taken = index + 1;
            shared.stop = last;
        }
        if (last)
            shared.freed.notify_all();
        else
            shared.freed.notify_one();
        if (last)
            break;
    }
    for (std::thread& helper : helpers)
        helper.join();
    return status;
}

// The first pass: every name, to the namer.
status_t NoteNames(BFile& file, std::vector<Block>& slots, size_t expected, ArrayNamer& namer,
                   Reading& reading)
{
    std::vector<const char*> names(kBlockRecords);
    const status_t status = ForEachBlock(file, slots, expected, nullptr, [&](const Block& block) {
        for (size_t i = 0; i < block.count; i++)
            names[i] = block.NameAt(i);
        namer.Note(names.data(), block.scanned.data(), block.count);
        reading.Add(block);
    });
    if (status == B_OK)
        namer.Finish();
    return status;
}

// The second pass: the header, its arrays named by the namer, into stream.
status_t WriteArrays(BFile& file, std::vector<Block>& slots, const char* document,
                     const ArrayNamer& namer, const Reading& first, FILE* stream,
                     std::string& error)
{
    const std::string opening = HeaderFormat::Opening(document);
    fwrite(opening.data(), 1, opening.size(), stream);
    Reading second;
    const status_t status = ForEachBlock(file, slots, first.count, &namer, [&](const Block& block) {
        // The last block may hold no records, and so no text at all.
        if (block.textSize > 0)
            fwrite(block.text.get(), 1, block.textSize, stream);
        second.Add(block);
    });
    if (status != B_OK) {
        error = status == B_NO_MEMORY ? "formatting failed: " : "reading the document failed: ";
        error += status_text(status);
        return status;
    }
    // A document changed between the passes would be named from one file and written from
    // another, its names perhaps no longer distinct: nothing of it is kept.
    if (second.count != first.count || second.sum != first.sum) {
        error = "the document changed while it was read";
        return B_INTERRUPTED;
    }
    fputs(HeaderFormat::kClosing, stream);
    return B_OK;
}

// Standard output, a device or a pipe is written as it is; only a file is replaced by a complete
// new one or left as it was.
status_t WriteHeader(const char* document, const HeaderFile::Fill& fill, const char* output,
                     std::string& error)
{
    if (IsStandardOutput(output))
        return HeaderFile::WriteStream(document, stdout, fill, error);
    struct stat st;
    if (stat(output, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)))
        return HeaderFile::Write(document, output, fill, error);
    FILE* stream = fopen(output, "w");
    if (stream == nullptr)
        return StreamFailed("opening", error);
    status_t status = HeaderFile::WriteStream(document, stream, fill, error);
    if (fclose(stream) != 0 && status == B_OK)
        status = StreamFailed("closing", error);
    return status;
}

// The format must hold exactly two %s conversions, path first and reason second. The result is 1,
// so callers can pass it on as the exit status; bad usage gives 2 instead.
int Fail(const char* format, const char* path, const char* reason)
{
    fputs("tallis-header: ", stderr);
    fprintf(stderr, format, path, reason);
    fputc('\n', stderr);
    return 1;
}

// Whether the names of a document of this many records fit into the memory that is free now.
// Linux promises memory it may not have: a file far larger than any document (a disk image
// given a document's name, say) would not end in a failed allocation but in the tool being
// killed without a word.
bool NamesFit(size_t records)
{
    // The most a record's name can cost: its bytes while it waits, a made name and its place,
    // the name set's entry and slots.
    const uint64_t kMostPerName = 192;
    // Names up to this much memory (more than a million cursors) are kept without asking.
    const uint64_t kAlwaysFits = uint64_t(256) << 20;
    const uint64_t needed = uint64_t(records) * kMostPerName;
    system_info info;
    if (needed <= kAlwaysFits || get_system_info(&info) != B_OK || info.max_pages <= 0 ||
        info.used_pages > info.max_pages)
        return true;
    return needed <= uint64_t(info.max_pages - info.used_pages) * B_PAGE_SIZE;
}

// Reads the document's names, then writes its header; 0, or 1 with the reason told.
int Generate(const char* document, BFile& file, const std::string& target)
{
    // The document is read twice, as far as the first reading went: only a file will do.
    struct stat opened;
    if (file.GetStat(&opened) != B_OK || !S_ISREG(opened.st_mode))
        return Fail("cannot read '%s': %s", document, "not a regular file");
    const size_t expected =
        opened.st_size > DocumentFormat::kHeaderSize
            ? size_t((uint64_t(opened.st_size) - DocumentFormat::kHeaderSize + kRecord - 1) /
                     kRecord)
            : 0;
    if (!NamesFit(expected))
        return Fail("cannot read '%s': %s", document, status_text(B_NO_MEMORY));
    ArrayNamer namer(expected);
    std::vector<Block> slots(kSlots);
    Reading names;
    const status_t read = NoteNames(file, slots, expected, namer, names);
    if (read != B_OK)
        return Fail("cannot read '%s': %s", document, status_text(read));

    // A file is written as a new file under its name; other names of the old file keep what
    // it held.
    const char* output = target.c_str();
    struct stat st;
    const bool linked = !IsStandardOutput(output) && stat(output, &st) == 0 &&
                        S_ISREG(st.st_mode) && st.st_nlink > 1;
    std::string error;
    const HeaderFile::Fill fill = [&](FILE* stream, std::string& failed) {
        return WriteArrays(file, slots, document, namer, names, stream, failed);
    };
    if (WriteHeader(document, fill, output, error) != B_OK) {
        return IsStandardOutput(output)
                   ? Fail("cannot write %s: %s", "standard output", error.c_str())
                   : Fail("cannot write '%s': %s", output, error.c_str());
    }
    if (linked) {
        fprintf(stderr,
                "tallis-header: '%s' was written; its other names (hard links) still show "
                "the old contents\n",
                output);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    set_app_identity(tallis_identity());
    const char* document = nullptr;
    const char* output = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
            fputs(kUsage, stdout);
            return 0;
        }
        if (strcmp(argv[i], "-o") == 0) {
            if (i + 1 >= argc || output != nullptr) {
                fputs(kUsage, stderr);
                return 2;
            }
            output = argv[++i];
        } else if (document == nullptr && (argv[i][0] != '-' || argv[i][1] == '\0')) {
            document = argv[i];
        } else {
            fputs(kUsage, stderr);
            return 2;
        }
    }
    if (document == nullptr) {
        fputs(kUsage, stderr);
        return 2;
    }

    BFile file(document, B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return Fail("cannot read '%s': %s", document, status_text(file.InitCheck()));
    // Readers skip the version header, so any file reads as cursors; one that does not begin
    // as a document does is most likely not the file that was meant, and the user hears of it.
    unsigned char head[DocumentFormat::kHeaderSize];
    if (file.ReadAt(0, head, sizeof(head)) != ssize_t(sizeof(head)) ||
        memcmp(head, DocumentFormat::kVersionHeader, sizeof(head)) != 0)
        fprintf(stderr,
                "tallis-header: warning: '%s' does not begin with the version header of a Tallis "
                "document; its bytes were read as cursors\n",
                document);
    const std::string target =
        output != nullptr ? std::string(output) : std::string(document) + ".h";
    try {
        return Generate(document, file, target);
    } catch (const std::bad_alloc&) {
        return Fail("cannot write the header of '%s': %s", document, status_text(B_NO_MEMORY));
    }
}
