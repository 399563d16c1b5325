/*
 * A background thread waits on a deadline that Arm sets, Prod pushes out and Disarm cancels, and
 * shuts the socket down if it passes. All of them share their state under mutex_. The thread
 * starts at the first Arm with a valid socket and serves later ones until the destructor sets
 * quit_ and joins it.
 */
#include "core/register/RegisterWatchdog.h"

#include <sys/socket.h>

RegisterWatchdog::~RegisterWatchdog()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void RegisterWatchdog::Arm(int socket, std::chrono::milliseconds bound)
{
    {
        std::lock_guard lock(mutex_);
        socket_ = socket;
        bound_ = bound;
        deadline_ = std::chrono::steady_clock::now() + bound;
        armed_ = socket >= 0;
        fired_ = false;
        // One thread for the store's life, started by the first call that needs it.
        if (armed_ && !thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

void RegisterWatchdog::Prod()
{
    std::lock_guard lock(mutex_);
    if (armed_)
        deadline_ = std::chrono::steady_clock::now() + bound_;
}

bool RegisterWatchdog::Disarm()
{
    std::lock_guard lock(mutex_);
    armed_ = false;
    socket_ = -1;
    const bool fired = fired_;
    fired_ = false;
    return fired;
}

void RegisterWatchdog::Run()
{
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!armed_) {
            wake_.wait(lock);
            continue;
        }
        // Prod does not notify: the thread wakes at the old deadline, finds the later one here and
        // waits again.
        if (std::chrono::steady_clock::now() < deadline_) {
            wake_.wait_until(lock, deadline_);
            continue;
        }
        // Under the lock: once Disarm has returned, the socket is never touched.
        ::shutdown(socket_, SHUT_RDWR);
        fired_ = true;
        armed_ = false;
    }
}
