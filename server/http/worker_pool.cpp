/*
 * Runs queued jobs on a fixed set of threads. TrySubmit() adds a job and wakes one thread, Work()
 * takes jobs in order of arrival, and Stop() sets the flag that ends both. One mutex guards the
 * queue and the flag.
 */
#include "server/http/worker_pool.h"

#include <utility>

namespace backend {

WorkerPool::WorkerPool(int threads, size_t queueLimit) : queueLimit_(queueLimit) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    Stop();
}

bool WorkerPool::TrySubmit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= queueLimit_) return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::Stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
    // Outside the lock: a dropped job's captures may take locks of their own as they go.
    dropped.clear();
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue is touched, so no waiting job starts once the pool is
            // stopping.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs unlocked so that other threads can take jobs meanwhile. A job must not throw: an
        // exception leaving the thread ends the process.
        job();
    }
}

}  // namespace backend
