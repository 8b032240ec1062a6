/*
 * Checks when a worker pool takes a job and when it turns one away, with promises instead of
 * sleeps fixing the order of events.
 */
#include "server/http/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

TEST(WorkerPool, AFullQueueRefusesAtOnceAndTheRefusedJobNeverRuns) {
    backend::WorkerPool pool(1, 1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> firstRunning;
    std::promise<void> queuedRan;
    std::atomic<int> refusedRan{0};
    ASSERT_TRUE(pool.TrySubmit([&] {
        firstRunning.set_value();
        released.wait();
    }));
    // Once the first job runs, it holds the only worker, so the second fills the queue and the
    // third finds no room.
    firstRunning.get_future().wait();
    EXPECT_TRUE(pool.TrySubmit([&] { queuedRan.set_value(); }));
    EXPECT_FALSE(pool.TrySubmit([&] { ++refusedRan; }));
    release.set_value();
    queuedRan.get_future().wait();
    pool.Stop();
    EXPECT_EQ(refusedRan.load(), 0);
    EXPECT_FALSE(pool.TrySubmit([] {})) << "a stopped pool takes no job";
}

}  // namespace
