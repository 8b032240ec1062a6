#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "server/sqlite_db.h"

namespace backend {

// The one writer of a database file. Writes that arrive together are committed together
// (one sync of the log for all of them), each inside its own savepoint: a write that fails
// is undone alone, and none is reported done before its commit is on disk.
class SqliteWriteQueue {
  public:
    using Write = std::function<void(SqliteConnection&)>;

    explicit SqliteWriteQueue(std::unique_ptr<SqliteConnection> writer);
    // Finishes the writes already queued, then closes the connection.
    ~SqliteWriteQueue();
    SqliteWriteQueue(const SqliteWriteQueue&) = delete;
    SqliteWriteQueue& operator=(const SqliteWriteQueue&) = delete;

    // Runs `write` in a transaction and returns once it is committed; rethrows what it threw
    // (nothing of it is kept then) or the commit's StoreError.
    void Run(Write write);

  private:
    struct Pending;
    void Loop();
    void CommitBatch(std::deque<Pending*>& batch);

    std::unique_ptr<SqliteConnection> writer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending*> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace backend
