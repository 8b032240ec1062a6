#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include "server/stores/sqlite_db.h"

namespace backend {

// The one writer of a database file. Writes that arrive together are committed together
// (one sync of the log for all of them), each inside its own savepoint: a write that fails
// is undone alone, and none is reported done before its commit is on disk. The commit runs
// on the thread of a write that found none under way, so a write alone waits on no other
// thread.
class SqliteWriteQueue {
  public:
    using Write = std::function<void(SqliteConnection&)>;

    explicit SqliteWriteQueue(std::unique_ptr<SqliteConnection> writer);
    // Waits for the writes being committed, then closes the connection; none may come after.
    ~SqliteWriteQueue();
    SqliteWriteQueue(const SqliteWriteQueue&) = delete;
    SqliteWriteQueue& operator=(const SqliteWriteQueue&) = delete;

    // Runs `write` in a transaction and returns once it is committed; rethrows what it threw
    // (nothing of it is kept then) or the commit's StoreError.
    void Run(Write write);

  private:
    struct Pending;
    // Commits the writes at the front of the queue; `lock` is held before and after.
    void CommitQueued(std::unique_lock<std::mutex>& lock);
    void CommitBatch(std::deque<Pending*>& batch);

    std::unique_ptr<SqliteConnection> writer_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<Pending*> queue_;
    bool committing_ = false;
    bool stopping_ = false;
};

}  // namespace backend
