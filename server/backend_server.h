#pragma once

#include <functional>
#include <memory>
#include <string>

namespace backend {

struct ServerOptions {
    // Where accounts, sessions, user data, statistics and login counts live: a postgres:// or
    // postgresql:// URL picks that PostgreSQL database (which several servers may share);
    // anything else is a SQLite file, created when missing. Its schema is made or brought up
    // to date at Start.
    std::string dbPath;
    std::string host = "127.0.0.1";
    // 0: a free port, which Port() tells once started.
    int port = 0;
    // Threads that answer requests; each open connection holds one while it is kept alive.
    int workers = 4;
    int ticketLifetimeSeconds = 24 * 60 * 60;
    // Login limits in any minute: high enough that no real player meets them.
    int loginsPerMinutePerId = 20;
    int loginsPerMinutePerAddress = 120;
    // How long an idle kept-alive connection may hold its worker.
    int keepAliveSeconds = 2;
    // Receives one line per request (method, path, status, duration) and the server's own
    // notices; standard error when empty. Called from the workers, one line at a time.
    std::function<void(const std::string& line)> log;
};

// The game backend: the protocol's operations over HTTP, answered by a pool of workers from
// one store. The game can run it in-process; `orbit-backend` runs it as a program.
class BackendServer {
  public:
    explicit BackendServer(ServerOptions options);
    // Stops, as Stop() does.
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Opens the store, binds the address and serves on threads of its own; false with the
    // reason in `error` (when given) if the store cannot be opened or the address bound.
    bool Start(std::string* error);
    // The port it listens on; 0 before a successful Start.
    int Port() const;
    // Stops taking connections, finishes the requests under way (their writes committed),
    // then closes the store. Idempotent; returns once everything is closed.
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
