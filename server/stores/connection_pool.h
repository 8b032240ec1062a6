#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace backend {

// Idle connections of a store, so that calls on many threads at once each have one of their
// own and none is opened twice. Connections are opened on demand: at most as many as calls
// ever ran at once. Any thread.
template <class Connection>
class ConnectionPool {
  public:
    using Open = std::function<std::unique_ptr<Connection>()>;
    // Whether a connection handed back may serve another call.
    using Reusable = std::function<bool(const Connection&)>;

    explicit ConnectionPool(Open open, Reusable reusable = {})
        : open_(std::move(open)), reusable_(std::move(reusable)) {}

    // A connection for one call, handed back to the pool when the call is done. Opening one
    // throws what `open` throws.
    class Lease {
      public:
        explicit Lease(ConnectionPool& pool) : pool_(pool), connection_(pool.Take()) {}
        ~Lease() { pool_.GiveBack(std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *connection_; }
        Connection* operator->() { return connection_.get(); }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
    };

    // Closes every idle connection.
    void Clear() {
        std::lock_guard lock(mutex_);
        idle_.clear();
    }

  private:
    std::unique_ptr<Connection> Take() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<Connection> connection = std::move(idle_.back());
                idle_.pop_back();
                return connection;
            }
        }
        return open_();
    }

    void GiveBack(std::unique_ptr<Connection> connection) {
        if (reusable_ && !reusable_(*connection)) return;
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }

    const Open open_;
    const Reusable reusable_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace backend
