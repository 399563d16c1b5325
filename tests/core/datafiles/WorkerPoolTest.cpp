#include "core/datafiles/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

// Every piece runs once, whatever the number of threads and the queue's length; Wait returns after all.
TEST(WorkerPool, RunsEveryPieceOnce)
{
    for (const int workers : {0, 1, 3}) {
        for (const std::size_t waiting : {1u, 4u}) {
            WorkerPool pool(workers, waiting);
            std::vector<std::atomic<int>> runs(500);
            for (auto& r : runs)
                pool.Run([&r] { r.fetch_add(1); });
            pool.Wait();
            for (std::size_t i = 0; i < runs.size(); ++i)
                ASSERT_EQ(runs[i].load(), 1) << "piece " << i << " with " << workers << " workers";
            // The pool serves again after a wait.
            std::atomic<int> later{0};
            pool.Run([&later] { ++later; });
            pool.Wait();
            EXPECT_EQ(later.load(), 1);
        }
    }
}

// A failing piece does not stop the others; Wait reports the failure once.
TEST(WorkerPool, WaitThrowsTheFirstFailure)
{
    for (const int workers : {0, 2}) {
        WorkerPool pool(workers, 2);
        std::atomic<int> done{0};
        for (int i = 0; i < 50; ++i)
            pool.Run([&done, i] {
                if (i == 10)
                    throw std::runtime_error("piece 10");
                ++done;
            });
        EXPECT_THROW(pool.Wait(), std::runtime_error);
        EXPECT_EQ(done.load(), 49);
        EXPECT_NO_THROW(pool.Wait());
    }
}

// A pool given up while work waits drops that work and lets go of what it holds.
TEST(WorkerPool, DestroyedWithWorkWaiting)
{
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    {
        WorkerPool pool(1, 1000);
        for (int i = 0; i < 200; ++i)
            pool.Run([held] { ++*held; });
        held.reset();
    }
    EXPECT_TRUE(watch.expired());
}
