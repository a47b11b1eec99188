// One running instance of an application per user: the first launch takes a Unix socket named
// after the application's signature, and later launches hand their documents to it and end.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

#include "platform/app/AppLinkRequest.h"
#include "platform/kernel/OS.h"

// The socket lives in $XDG_RUNTIME_DIR, or, where that is not set, in a folder of ours under
// /tmp (a folder, not a link, owned by us, mode 0700). Either folder must be ours and closed to
// other users' writes, and the process serving the socket must run as our user: otherwise
// another user could stand in for the instance and receive our documents' paths, so the launch
// runs on its own and touches nothing there. Who binds the socket is the instance; a short lock
// file beside the socket makes "bind, or connect, or replace a stale socket" one step, so
// launches that start together end as one instance, and a replacement never removes a live
// socket. The instance serves many peers at once, each with its own deadline, so peers that
// connect and stay silent cannot hold a real launch up.
class SingleInstance
{
public:
    enum claim_result
    {
        // This process is the instance: it holds the socket and serves it after StartServing.
        kPrimary,
        // The running instance took the request; this launch is done.
        kHandedOver,
        // Neither: no safe folder, a socket served by another user, or an instance that did not
        // answer in time. The process runs on its own, without the socket; AloneReason says why.
        kAlone,
    };

    // Called in the serving thread for each accepted request; true accepts it.
    typedef std::function<bool(const AppLinkRequest&)> Delivery;

    explicit SingleInstance(const char* signature);
    // Stops serving and removes the socket.
    ~SingleInstance();

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Becomes the instance, or hands the request to the running one and waits up to timeout
    // (microseconds) for its answer. A socket whose instance has gone (connect is refused) is
    // replaced; an instance that refuses the request because it is ending is asked again until
    // its socket has gone or the time is up.
    claim_result Claim(const AppLinkRequest& request, bigtime_t timeout);
    // Starts the layer thread that accepts connections, checks that each peer runs as our user,
    // reads its request and hands it to deliver, unless the peer has given up waiting (closed
    // its side). It reads from every peer at once, each given two seconds from its connection.
    // Only after Claim answered kPrimary.
    status_t StartServing(const Delivery& deliver);
    // Stops the thread and removes the socket, if it is still the one this instance made.
    void Stop();

    bool IsPrimary() const { return fListener >= 0; }
    // Empty when no safe folder could be found or made.
    const std::string& SocketPath() const { return fSocketPath; }
    // Why the last Claim answered kAlone, in words for the user.
    const std::string& AloneReason() const { return fAloneReason; }

    // Whether the folder may hold the socket: a folder (links followed) that belongs to this
    // user and that no other user may write to. Otherwise B_NOT_ALLOWED, with the reason.
    static status_t CheckFolder(const std::string& folder, std::string* reason);

    // The folder for the socket: $XDG_RUNTIME_DIR when set to an absolute path, else
    // PrivateFolder("/tmp").
    static status_t SocketFolder(std::string* folder);
    // base/applink-<uid>, made 0700 when missing; B_NOT_ALLOWED when what is there is not a
    // folder of ours with mode 0700 (a link, another owner, looser permissions).
    static status_t PrivateFolder(const std::string& base, std::string* folder);
    // The signature as a file name: lower case, every character other than a letter, a digit,
    // '.', '-' and '_' replaced by '_'.
    static std::string SocketName(const char* signature);
    // Reads one framed request from a connected socket, giving up at the deadline
    // (system_time) or when stopFd (if not -1) becomes readable.
    static status_t ReadRequest(int socket, bigtime_t deadline, int stopFd,
                                AppLinkRequest* request);

private:
    struct Peer;

    static int32 ServeEntry(void* data);
    void Serve();
    bool Advance(Peer& peer);
    int LockClaim(bigtime_t deadline) const;
    status_t Bind();
    int Connect(status_t* status) const;
    status_t HandOver(int socket, const std::string& frame, bigtime_t deadline) const;
    claim_result Alone(const std::string& reason);

    std::string fFolder;
    std::string fSocketPath;
    std::string fLockPath;
    std::string fAloneReason;
    int fListener;
    dev_t fSocketDevice;
    ino_t fSocketInode;
    int fStopPipe[2];
    thread_id fServer;
    Delivery fDeliver;
};
