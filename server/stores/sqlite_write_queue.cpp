#include "server/stores/sqlite_write_queue.h"

#include "server/stores/store.h"

namespace backend {

namespace {

// Enough to share one sync among every worker's write; small enough that a batch never
// holds the file long.
constexpr size_t kMaxBatch = 64;

}  // namespace

struct SqliteWriteQueue::Pending {
    Write write;
    std::exception_ptr failure;
    bool done = false;
    std::condition_variable finished;
};

SqliteWriteQueue::SqliteWriteQueue(std::unique_ptr<SqliteConnection> writer)
    : writer_(std::move(writer)) {}

SqliteWriteQueue::~SqliteWriteQueue() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    idle_.wait(lock, [&] { return !committing_ && queue_.empty(); });
}

void SqliteWriteQueue::Run(Write write) {
    Pending pending;
    pending.write = std::move(write);
    std::unique_lock lock(mutex_);
    if (stopping_) throw StoreError("the store is closing");
    queue_.push_back(&pending);
    while (!pending.done) {
        if (!committing_)
            CommitQueued(lock);
        else
            pending.finished.wait(lock);
    }
    if (pending.failure) std::rethrow_exception(pending.failure);
}

void SqliteWriteQueue::CommitQueued(std::unique_lock<std::mutex>& lock) {
    committing_ = true;
    std::deque<Pending*> batch;
    while (!queue_.empty() && batch.size() < kMaxBatch) {
        batch.push_back(queue_.front());
        queue_.pop_front();
    }
    lock.unlock();
    CommitBatch(batch);
    lock.lock();
    committing_ = false;
    for (Pending* pending : batch) {
        pending->done = true;
        pending->finished.notify_one();
    }
    // The next write in line commits what has come meanwhile.
    if (!queue_.empty())
        queue_.front()->finished.notify_one();
    else
        idle_.notify_all();
}

void SqliteWriteQueue::CommitBatch(std::deque<Pending*>& batch) {
    SqliteConnection& db = *writer_;
    auto failAll = [&](const std::exception_ptr& failure) {
        for (Pending* pending : batch)
            if (!pending->failure) pending->failure = failure;
    };
    try {
        db.Exec("BEGIN IMMEDIATE");
    } catch (...) {
        failAll(std::current_exception());
        return;
    }
    for (Pending* pending : batch) {
        try {
            db.Exec("SAVEPOINT request");
            pending->write(db);
            db.Exec("RELEASE request");
        } catch (...) {
            pending->failure = std::current_exception();
            if (!db.InTransaction()) break;
            try {
                db.Exec("ROLLBACK TO request");
                db.Exec("RELEASE request");
            } catch (...) {
                // The transaction itself is gone; checked below.
            }
        }
    }
    // SQLite ends the transaction itself after some failures (a full disk, an I/O error):
    // then every write of the batch is gone, also those that went through.
    if (!db.InTransaction()) {
        failAll(std::make_exception_ptr(StoreError("the transaction was lost")));
        return;
    }
    try {
        db.Exec("COMMIT");
    } catch (...) {
        failAll(std::current_exception());
        try {
            db.Exec("ROLLBACK");
        } catch (...) {
            // Nothing is left to undo.
        }
    }
}

}  // namespace backend
