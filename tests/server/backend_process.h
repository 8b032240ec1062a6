#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/test_database.h"

namespace servertest {

using Json = nlohmann::json;

struct Answer {
    int status = 0;  // 0: no answer came (the connection failed)
    Json body;
    std::string retryAfter;  // the Retry-After header, empty when absent

    std::string Code() const;  // the error code, empty for a success
};

// What a GET answered, for the web page and its files.
struct Fetched {
    int status = 0;  // 0: no answer came
    std::string contentType;
    std::string contentSecurityPolicy;
    std::string body;
};

// A real orbit-backend process on loopback over `db`, started on a free port; its standard
// error (the request log) goes to a file of its own in the database's directory.
class BackendProcess {
  public:
    // `descriptorLimit`, when not 0, is the process's soft limit of open files, as a service
    // manager hands it out (1024 is the usual one); its hard limit stays the test's.
    explicit BackendProcess(const TestDatabase& db, std::vector<std::string> options = {},
                            unsigned descriptorLimit = 0);
    // Kills the process if it still runs.
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // False when the process ended before it printed its port line.
    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    // Sends SIGTERM and waits; the exit status, or -1 when a signal ended it.
    int Terminate();
    // Sends SIGTERM and waits at most `bound`: the exit status, -1 when a signal ended it, or
    // -2 when it was still running then (it is killed).
    int TerminateWithin(std::chrono::milliseconds bound);
    int Pid() const { return pid_; }
    // Sends SIGKILL and waits: the process ends where it stands, as in a crash.
    void Kill();
    // Everything the process wrote to standard error so far.
    std::string Log() const;

    // POSTs `body` to `path`, with the ticket as bearer when given.
    Answer Post(const std::string& path, const Json& body, const std::string& ticket = {}) const;
    // POSTs a raw body with raw headers, for what a JSON body cannot say.
    Answer PostRaw(const std::string& path, const std::string& body,
                   const std::string& authorization = {}) const;
    Fetched Get(const std::string& path) const;

  private:
    int Stop(int signal);

    pid_t pid_ = -1;
    int port_ = 0;
    std::filesystem::path logFile_;
};

// The calls of BackendProcess to any server on a loopback port (one in the test's own
// process).
Answer PostTo(int port, const std::string& path, const Json& body, const std::string& ticket = {});
Answer PostRawTo(int port, const std::string& path, const std::string& body,
                 const std::string& authorization = {});

// Runs the program to its end with `arguments`; its exit status and what it wrote.
struct ProgramRun {
    int status = -1;
    std::string output;
};
ProgramRun RunBackend(const std::vector<std::string>& arguments);

// A logged-in player of a title, by custom id.
struct Player {
    std::string playerId;
    std::string ticket;
    bool newlyCreated = false;
};
inline constexpr const char* kTitle = "OrbitTitle";
Player LogIn(const BackendProcess& server, const std::string& customId,
             const std::string& titleId = kTitle);
Player LogInAt(int port, const std::string& customId, const std::string& titleId = kTitle);

}  // namespace servertest
