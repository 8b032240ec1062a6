#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend_address.h"

namespace httplib {
class Server;
}

namespace test {

// A game-backend server of canned answers on a loopback port, in the test's own process.
// Every path answers as the protocol's success would, until a test sets another answer.
class FakeBackendServer {
  public:
    static constexpr const char* kTicket =
        "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

    struct Canned {
        int status = 200;
        std::string body;
        // Answered this much later (cut short when the server goes).
        std::chrono::milliseconds delay{0};
        // Kept until Release() (or the server goes).
        bool held = false;
    };
    struct Seen {
        std::string path;
        std::string body;
        std::string authorization;
    };

    FakeBackendServer();
    // Lets every waiting answer go, then stops.
    ~FakeBackendServer();

    engine::BackendAddress Address() const { return {"127.0.0.1", port_}; }
    void Answer(const std::string& path, Canned canned);
    // From now on the path's answer is kept until Release().
    void Hold(const std::string& path);
    // Lets the held answers go.
    void Release();
    // Waits (a bounded while) until `count` answers are held; false if they never were.
    bool WaitUntilHeld(int count);
    // Stops listening: from now on its port refuses connections.
    void Close();

    std::vector<Seen> Requests() const;
    // The most requests that were being answered at one time.
    int MostAtOnce() const;

  private:
    Canned AnswerFor(const std::string& path) const;

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Canned> answers_;
    std::vector<Seen> requests_;
    int releases_ = 0;
    int held_ = 0;
    int answering_ = 0;
    int mostAtOnce_ = 0;
    bool closing_ = false;
};

}  // namespace test
