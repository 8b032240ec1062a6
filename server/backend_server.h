#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/http/http_limits.h"
#include "server/validation.h"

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
    // Threads that answer requests from the store; requests wait for one in a queue of
    // `queueLimit`, beyond which they are answered 503 with Retry-After at once.
    int workers = 4;
    int queueLimit = 256;
    // Threads that read and write the connections; 0: one per core, at most 8.
    int ioThreads = 0;
    int ticketLifetimeSeconds = 24 * 60 * 60;
    // The time of ticket expiry and login limits, in ms since 1970; the wall clock when
    // empty. Called on the server's threads.
    std::function<std::int64_t()> clockMs;
    // What one player's user data may hold in all, keys and values, in bytes.
    std::uint64_t userDataQuotaBytes = kUserDataQuotaBytes;
    // Login limits in any minute: high enough that no real player meets them.
    int loginsPerMinutePerId = 20;
    int loginsPerMinutePerAddress = 120;
    // How long an idle kept-alive connection stays open.
    int keepAliveSeconds = 5;
    // The deadlines and caps every peer is held to (its idle timeout is `keepAliveSeconds`).
    HttpLimits limits;
    // The title whose leaderboard the web page at `/` shows: the game's own by default.
    std::string webTitleId = "orbit-sweep";
    // The directory of the built web game served at `/play` (read once at Start); empty for
    // none, when `/play` says how to build one.
    std::string webGameDir;
    // Receives one line per request (address, method, path, status, duration), a summary of
    // the refused peers at most once a second, and the server's own notices; standard error
    // when empty. Called from the server's threads, one line at a time.
    std::function<void(const std::string& line)> log;
};

// The game backend: the protocol's operations over HTTP, read on a few I/O threads and
// answered by a bounded pool of workers from one store. The game can run it in-process;
// `orbit-backend` runs it as a program.
class BackendServer {
  public:
    explicit BackendServer(ServerOptions options);
    // Stops, as Stop() does.
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Opens the store, reads the web game, binds the address and serves on threads of its own;
    // false with the reason in `error` (when given) if the store cannot be opened, the web
    // game read or the address bound.
    bool Start(std::string* error);
    // The port it listens on; 0 before a successful Start.
    int Port() const;
    // Stops taking connections, closes idle and slow ones at once, finishes the requests
    // under way (their writes committed) for at most 5 s, then closes the store. Idempotent;
    // returns once everything is closed.
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
