// A single-launch application for the one-instance tests: it writes what reaches it, one line
// per event ("<pid> <event> <text>"), to the file named by $LAUNCH_PROBE_OUT, and quits when an
// argument "quit" reaches it. $LAUNCH_PROBE_HAND_OVER, when set, is how long (microseconds) it
// waits for a running instance to take its launch.
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "document/TallisIdentity.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/storage/BPath.h"

namespace {

const char kSignature[] = "application/x-vnd.Tallis-LaunchProbe";

void record(const char* event, const std::string& text)
{
    const char* path = getenv("LAUNCH_PROBE_OUT");
    if (path == nullptr)
        return;
    const std::string line = std::to_string(getpid()) + " " + event + " " + text + "\n";
    // One write of an appended line, so lines of several probes never mix.
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (write(fd, line.data(), line.size()) != ssize_t(line.size()))
        _exit(3);
    close(fd);
}

class LaunchProbe : public BApplication
{
public:
    LaunchProbe() : BApplication(kSignature) {}

    void ReadyToRun() override { record("ready", ""); }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == B_SILENT_RELAUNCH) {
            record("relaunched", "");
            return;
        }
        BApplication::MessageReceived(message);
    }

    void RefsReceived(BMessage* message) override
    {
        entry_ref ref;
        for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
            record("ref", BPath(&ref).Path());
    }

    void ArgvReceived(int32 argc, char** argv) override
    {
        for (int32 i = 1; i < argc; i++) {
            record("arg", argv[i]);
            if (strcmp(argv[i], "quit") == 0)
                PostMessage(B_QUIT_REQUESTED);
        }
    }
};

} // namespace

int main()
{
    set_app_identity(tallis_identity());
    if (const char* timeout = getenv("LAUNCH_PROBE_HAND_OVER"))
        BApplication::SetHandOverTime(strtoll(timeout, nullptr, 10));
    LaunchProbe* probe = new LaunchProbe;
    probe->Run();
    record(probe->HandedOver() ? "handed" : "ended", "");
    delete probe;
    return 0;
}
