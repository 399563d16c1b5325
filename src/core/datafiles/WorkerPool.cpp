/*
 * Shares queued work between threads and the caller, with one mutex guarding the queue, the
 * running count, the first failure and the closing flag. A piece goes from Run into waiting_, is
 * moved out by TakeOldest under the lock and is executed by RunTaken with the lock released, so
 * pieces can overlap.
 */
#include "core/datafiles/WorkerPool.h"

#include <algorithm>

WorkerPool::WorkerPool(int workers, std::size_t maxWaiting)
    : maxWaiting_(std::max<std::size_t>(1, maxWaiting)), workers_(std::max(0, workers))
{
}

int WorkerPool::OtherCores(int most)
{
    // The count may be reported as 0 when unknown; 0 - 1 is then clamped to 0 and the caller does
    // all the work.
    const auto cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, most);
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        waiting_.clear();
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

WorkerPool::Work WorkerPool::TakeOldest()
{
    Work work = std::move(waiting_.front());
    waiting_.pop_front();
    // Counted under the same lock as the removal; otherwise Wait could find nothing waiting or
    // running while this piece had yet to start.
    ++running_;
    return work;
}

void WorkerPool::RunTaken(Work& work)
{
    try {
        work();
    } catch (...) {
        std::lock_guard lock(mutex_);
        if (!failure_)
            failure_ = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        --running_;
    }
    finished_.notify_all();
}

void WorkerPool::Run(Work work)
{
    Work oldest;
    {
        std::lock_guard lock(mutex_);
        if (workers_ == 0) {
            ++running_;
            oldest = std::move(work);
        } else {
            // Threads start with the first piece of work, so a small file costs no thread at all.
            if (threads_.empty())
                for (int i = 0; i < workers_; ++i)
                    threads_.emplace_back([this] { Serve(); });
            waiting_.push_back(std::move(work));
            if (waiting_.size() > maxWaiting_)
                oldest = TakeOldest();
        }
    }
    if (workers_ > 0)
        wake_.notify_one();
    if (oldest)
        RunTaken(oldest);
}

void WorkerPool::Wait()
{
    for (;;) {
        Work work;
        {
            std::unique_lock lock(mutex_);
            if (waiting_.empty()) {
                finished_.wait(lock, [this] { return running_ == 0; });
                // The exchange empties failure_, so a failure is thrown once and the pool can take
                // more work afterwards.
                if (failure_)
                    std::rethrow_exception(std::exchange(failure_, nullptr));
                return;
            }
            // Rather than wait idle, the caller takes a share of what is left.
            work = TakeOldest();
        }
        RunTaken(work);
    }
}

void WorkerPool::Serve()
{
    for (;;) {
        Work work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
            if (closing_)
                return;
            work = TakeOldest();
        }
        RunTaken(work);
    }
}
