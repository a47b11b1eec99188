// The header generator.
#include "document/HeaderWriter.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "document/CIdentifier.h"
#include "document/CursorListItem.h"
#include "document/HeaderFile.h"
#include "document/HeaderFormat.h"
#include "platform/support/BList.h"

namespace {

// The arrays are formatted a run of cursors at a time: by several threads for a long document,
// while this one writes the runs out in their order, so that formatting, most of what the
// writing itself does not cost, goes on beside it. The formatters keep at most kRunsAhead runs
// ahead of the writing (about 300 KB each).
const int32 kRun = 1024;
const unsigned kMostFormatters = 4;
const size_t kRunsAhead = 16;

// The arrays of the cursors of run (names from arrays) into text; false when no memory could be
// had.
bool FormatRun(const BList& cursors, const std::vector<std::string>& arrays, size_t run,
               std::vector<char>& text)
{
    const int32 first = int32(run) * kRun;
    const int32 end = std::min(cursors.CountItems(), first + kRun);
    size_t room = 0;
    for (int32 i = first; i < end; i++)
        room += CursorListItem::ArraySize(arrays[size_t(i)].size());
    try {
        text.resize(room);
    } catch (const std::bad_alloc&) {
        return false;
    }
    char* out = text.data();
    for (int32 i = first; i < end; i++) {
        const std::string& name = arrays[size_t(i)];
        out = static_cast<CursorListItem*>(cursors.ItemAt(i))
                  ->FormatArray(out, name.c_str(), name.size());
    }
    text.resize(size_t(out - text.data()));
    return true;
}

// Writes every cursor's array to file in the list's order; B_NO_MEMORY when a run could not be
// formatted (nothing after it is written).
status_t WriteArrays(FILE* file, const BList& cursors, const std::vector<std::string>& arrays)
{
    const size_t runs = (size_t(cursors.CountItems()) + kRun - 1) / kRun;
    struct Shared
    {
        std::mutex lock;
        std::condition_variable changed;
        std::vector<std::vector<char>> texts;
        std::vector<char> done;
        size_t next = 0;
        size_t written = 0;
        bool failed = false;
    } shared;
    std::vector<std::thread> formatters;
    const unsigned wanted =
        std::min<size_t>(std::min(kMostFormatters, std::thread::hardware_concurrency()), runs / 2);
    if (wanted > 1) {
        try {
            shared.texts.resize(runs);
            shared.done.assign(runs, 0);
        } catch (const std::bad_alloc&) {
            return B_NO_MEMORY;
        }
        auto work = [&cursors, &arrays, &shared, runs] {
            for (;;) {
                size_t run;
                {
                    std::unique_lock<std::mutex> hold(shared.lock);
                    shared.changed.wait(hold, [&] {
                        return shared.failed || shared.next >= runs ||
                               shared.next < shared.written + kRunsAhead;
                    });
                    if (shared.failed || shared.next >= runs)
                        return;
                    run = shared.next++;
                }
                std::vector<char> text;
                const bool formatted = FormatRun(cursors, arrays, run, text);
                {
                    std::lock_guard<std::mutex> hold(shared.lock);
                    shared.texts[run] = std::move(text);
                    shared.done[run] = 1;
                    shared.failed = shared.failed || !formatted;
                }
                shared.changed.notify_all();
            }
        };
        for (unsigned t = 0; t < wanted; t++) {
            try {
                formatters.emplace_back(work);
            } catch (const std::exception&) {
                break;
            }
        }
    }
    status_t status = B_OK;
    std::vector<char> text;
    for (size_t run = 0; run < runs && status == B_OK; run++) {
        if (formatters.empty()) {
            // A short document, or no thread to be had: the runs are formatted here.
            if (!FormatRun(cursors, arrays, run, text))
                status = B_NO_MEMORY;
        } else {
            std::unique_lock<std::mutex> hold(shared.lock);
            shared.changed.wait(hold, [&] { return shared.done[run] != 0 || shared.failed; });
            if (shared.done[run] != 0)
                text = std::move(shared.texts[run]);
            if (shared.failed)
                status = B_NO_MEMORY;
            shared.written = run + 1;
            hold.unlock();
            shared.changed.notify_all();
        }
        if (status == B_OK)
            fwrite(text.data(), 1, text.size(), file);
    }
    {
        std::lock_guard<std::mutex> hold(shared.lock);
        shared.failed = shared.failed || status != B_OK;
    }
    shared.changed.notify_all();
    for (std::thread& formatter : formatters)
        formatter.join();
    return status;
}

// The array names of a document's header.
std::vector<std::string> ArrayNames(const BList& cursors)
{
    const int32 count = cursors.CountItems();
    std::vector<const char*> names;
    names.reserve(size_t(count));
    for (int32 i = 0; i < count; i++) {
        const char* name = static_cast<CursorListItem*>(cursors.ItemAt(i))->Text();
        names.push_back(name != nullptr ? name : "");
    }
    return CIdentifier::Unique(names);
}

// The whole header into file; B_NO_MEMORY when an array could not be formatted.
status_t WriteHeader(FILE* file, const char* documentPath, const BList& cursors, std::string& error)
{
    const std::vector<std::string> arrays = ArrayNames(cursors);
    fputs(HeaderFormat::Opening(documentPath).c_str(), file);
    // The arrays go to the stream a run of many at a time: one call of the C library a cursor
    // would cost more than the formatting.
    const status_t status = WriteArrays(file, cursors, arrays);
    if (status != B_OK) {
        error = "formatting failed: Cannot allocate memory";
        return status;
    }
    fputs(HeaderFormat::kClosing, file);
    return B_OK;
}

} // namespace

LibString HeaderWriter::OutputPath(const char* documentPath)
{
    LibString path(documentPath, 0);
    path += ".h";
    return path;
}

status_t HeaderWriter::Write(const char* documentPath, const BList& cursors, const char* outputPath,
                             LibString* error, bool* replaced)
{
    LibString output = outputPath != nullptr ? LibString(outputPath, 0) : OutputPath(documentPath);
    std::string reason;
    const status_t status = HeaderFile::Write(
        documentPath, output.String(),
        [&](FILE* file, std::string& failed) {
            return WriteHeader(file, documentPath, cursors, failed);
        },
        reason, replaced);
    if (status != B_OK && error != nullptr)
        *error = reason.c_str();
    return status;
}

status_t HeaderWriter::WriteStream(const char* documentPath, const BList& cursors, FILE* stream,
                                   LibString* error)
{
    std::string reason;
    const status_t status = HeaderFile::WriteStream(
        documentPath, stream,
        [&](FILE* file, std::string& failed) {
            return WriteHeader(file, documentPath, cursors, failed);
        },
        reason);
    if (status != B_OK && error != nullptr)
        *error = reason.c_str();
    return status;
}
