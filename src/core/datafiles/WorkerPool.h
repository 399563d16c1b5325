#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Runs independent pieces of work on the processor's other cores while the caller goes on reading.
// Work is taken in the order it was handed in. When the queue is full, the caller runs the oldest piece
// itself, so memory held by waiting work stays bounded and the calling core is never idle. On a single
// core everything runs at once on the caller.
//
// Each piece must own (or share) everything it touches that the caller might let go of; the pool's
// destructor drops work not started and waits for the rest, so a failure on the caller's side never
// leaves a thread writing into freed memory.
class WorkerPool {
public:
    using Work = std::function<void()>;

    // workers: threads besides the caller (0: run everything on the caller); maxWaiting: pieces queued
    // before the caller helps out.
    WorkerPool(int workers, std::size_t maxWaiting);
    // Threads for the cores besides the calling one (at most `most`).
    static int OtherCores(int most);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Run(Work work);
    // Waits until every piece handed in has finished; the first failure among them is thrown here.
    void Wait();

private:
    void Serve();
    // With the lock held: takes the oldest waiting piece and counts it as running.
    Work TakeOldest();
    // Runs a piece taken with TakeOldest, keeping its failure for Wait, and counts it finished.
    void RunTaken(Work& work);

    std::mutex mutex_;
    std::condition_variable wake_;      // work arrived or the pool closes
    std::condition_variable finished_;  // a piece finished
    std::deque<Work> waiting_;
    std::size_t running_ = 0;
    std::size_t maxWaiting_;
    bool closing_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
    int workers_;
};
