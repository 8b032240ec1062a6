#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

// A fixed number of threads that run jobs from a queue of bounded length: the store's work,
// kept off the threads that serve connections.
class WorkerPool {
  public:
    // `threads` at least 1; `queueLimit` jobs may wait beyond those running.
    WorkerPool(int threads, size_t queueLimit);
    // Stops, as Stop() does.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues `job`; false at once, without it, when the queue is full or the pool stopped.
    bool TrySubmit(std::function<void()> job);
    // Lets the running jobs finish, drops the waiting ones (unrun) and joins the threads.
    // Idempotent.
    void Stop();

  private:
    void Work();

    const size_t queueLimit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace backend
