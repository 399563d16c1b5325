#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends a wait on a database server that has stopped answering. Armed with a connection's socket and a bound
// before a call, it shuts the socket down once the call has gone on for longer than the bound without showing
// progress (Prod), so the blocked client library returns with a lost connection instead of waiting for ever.
// Nothing on the server's side can end that wait when the server process itself is stopped: its
// statement_timeout and a cancel request both need it running, and the operating system keeps answering the
// TCP keepalives (and acknowledging the data) for it. The socket is only shut down, never closed, so its number
// cannot go to another file meanwhile.
class RegisterWatchdog {
public:
    RegisterWatchdog() = default;
    ~RegisterWatchdog();
    RegisterWatchdog(const RegisterWatchdog&) = delete;
    RegisterWatchdog& operator=(const RegisterWatchdog&) = delete;

    void Arm(int socket, std::chrono::milliseconds bound);
    // The call has made progress: the bound starts again.
    void Prod();
    // Ends the watch; true when the bound ran out (and the socket was shut down) since Arm.
    bool Disarm();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds bound_{0};
    int socket_ = -1;
    bool armed_ = false;
    bool fired_ = false;
    bool quit_ = false;
};
