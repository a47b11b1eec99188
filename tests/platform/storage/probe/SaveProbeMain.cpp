// Saves documents of made-up cursors over a file the way a document window saves, in child
// processes that the tests kill part way:
//     tallis-save-probe <file> <cursors>
// It reads requests from its input, one a line: "<variant> <kill point> <bytes>", and for each
// has a child process of its own save the document of that variant (variants differ in every
// cursor) with the kill point of SaveFault set (0: none). It answers each with a line
// "<wait status> <points>": the child's status, and how many points of the save it passed, or
// -1 when it did not get to the end. A child costs a fork, not a start of the program.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "document/CursorListItem.h"
#include "document/DocumentFile.h"
#include "document/TallisIdentity.h"
#include "platform/storage/SafeSave.h"
#include "platform/support/BList.h"

namespace {

CursorListItem* made_up_cursor(long variant, long index)
{
    unsigned char record[CursorListItem::kRecordSize] = {};
    const std::string name = "v" + std::to_string(variant) + " cursor " + std::to_string(index);
    memcpy(record, name.data(), std::min<size_t>(name.size(), CursorListItem::kNameSize - 1));
    for (int i = CursorListItem::kNameSize; i < CursorListItem::kRecordSize; i++)
        record[i] = static_cast<unsigned char>(variant * 131 + index * 7 + i);
    return new CursorListItem(record, sizeof(record));
}

// As TalsWindow::SaveDoc: the first failed write is kept by the save, which Commit reports.
status_t save_document(const char* path, const BList& cursors, std::string* error)
{
    SafeSave save;
    status_t status = save.Begin(path);
    if (status == B_OK) {
        status = DocumentFile::Write(save.File(), cursors);
        if (status == B_OK || save.WriteStatus() != B_OK)
            status = save.Commit();
    }
    *error = save.ErrorText();
    return status;
}

// Runs one save in a child process; gives its wait status and the points it passed.
void save_in_child(const char* path, const BList& cursors, int32 kill, size_t after)
{
    int report[2];
    if (pipe(report) != 0) {
        printf("-1 -1\n");
        return;
    }
    fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        SaveFault fault;
        fault.kill = kill;
        fault.killAfter = after;
        SaveFault::Set(fault);
        std::string error;
        if (save_document(path, cursors, &error) != B_OK) {
            fprintf(stderr, "saving %s: %s\n", path, error.c_str());
            _exit(1);
        }
        const std::string points = std::to_string(SaveFault::PointsPassed());
        _exit(write(report[1], points.data(), points.size()) == ssize_t(points.size()) ? 0 : 2);
    }
    close(report[1]);
    char text[32] = {};
    ssize_t got = child > 0 ? read(report[0], text, sizeof(text) - 1) : -1;
    close(report[0]);
    int status = -1;
    if (child > 0)
        waitpid(child, &status, 0);
    printf("%d %s\n", status, got > 0 ? text : "-1");
    fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    set_app_identity(tallis_identity());
    if (argc != 3) {
        fprintf(stderr, "usage: %s <file> <cursors>\n", argv[0]);
        return 2;
    }
    const char* path = argv[1];
    const long count = strtol(argv[2], nullptr, 10);
    BList variants[2];
    for (long variant = 0; variant < 2; variant++) {
        for (long i = 0; i < count; i++)
            variants[variant].AddItem(made_up_cursor(variant, i));
    }

    long variant = 0;
    long kill = 0;
    unsigned long long after = 0;
    while (scanf("%ld %ld %llu", &variant, &kill, &after) == 3) {
        if (variant < 0 || variant > 1)
            break;
        save_in_child(path, variants[variant], int32(kill), size_t(after));
    }

    for (BList& cursors : variants) {
        for (int32 i = 0; i < cursors.CountItems(); i++)
            delete static_cast<CursorListItem*>(cursors.ItemAt(i));
    }
    return 0;
}
