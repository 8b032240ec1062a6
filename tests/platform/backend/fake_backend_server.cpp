/*
 * Runs a real HTTP server on a loopback port, on a thread of its own, and answers each POST below
 * /v1/ from a table that tests can change. The handler records the request, copies its answer and
 * then waits if that answer is held or delayed. One mutex guards the table, the records and the
 * counters, and one condition variable wakes the handlers and the test alike.
 */
#include "fake_backend_server.h"

#include <httplib.h>

#include <utility>

namespace test {

namespace {

// What the protocol answers on success, path by path.
std::map<std::string, FakeBackendServer::Canned> SuccessAnswers() {
    const std::string login = std::string(R"({"playerId":"PLAYER1","newlyCreated":true,)") +
                              R"("sessionTicket":")" + FakeBackendServer::kTicket +
                              R"(","expiresInSeconds":86400})";
    return {
        {"/v1/login/custom-id", {200, login}},
        {"/v1/login/device", {200, login}},
        {"/v1/login/game-service", {200, login}},
        {"/v1/player/display-name", {200, R"({"displayName":"Ann"})"}},
        {"/v1/player/data/update", {200, "{}"}},
        {"/v1/player/data/get",
         {200, R"({"data":[{"key":"GameData","value":"{\"Coins\":5}"},{"key":"b","value":""}]})"}},
        {"/v1/player/statistics/update", {200, "{}"}},
        {"/v1/leaderboard/get",
         {200, R"({"entries":[{"position":0,"playerId":"P2","displayName":"Bea","value":90,)"
               R"("origination":"GooglePlay"},{"position":1,"playerId":"P1","displayName":"",)"
               R"("value":40,"origination":"CustomId"}]})"}},
    };
}

}  // namespace

FakeBackendServer::FakeBackendServer()
    : server_(std::make_unique<httplib::Server>()), answers_(SuccessAnswers()) {
    // The library's stop waits out the connections kept alive: keep them briefly.
    server_->set_keep_alive_timeout(1);
    // Sends small answers at once instead of letting TCP gather them into larger packets.
    server_->set_tcp_nodelay(true);
    server_->Post(R"(/v1/.*)",
                  [this](const httplib::Request& request, httplib::Response& response) {
                      // Held for the whole handler, but the waits below give it up, so other
                      // requests are served meanwhile.
                      std::unique_lock lock(mutex_);
                      requests_.push_back(
                          {request.path, request.body, request.get_header_value("Authorization")});
                      mostAtOnce_ = std::max(mostAtOnce_, ++answering_);
                      // A copy: a later Answer() or Hold() does not affect a request that is
                      // already waiting.
                      Canned canned = AnswerFor(request.path);
                      if (canned.held) {
                          ++held_;
                          changed_.notify_all();
                          // Waiting for the count to differ from this value lets one Release()
                          // free everything held so far, while a request held afterwards waits for
                          // the next one.
                          const int release = releases_;
                          changed_.wait(lock, [&] { return closing_ || releases_ != release; });
                          --held_;
                      }
                      if (canned.delay.count() > 0)
                          changed_.wait_for(lock, canned.delay, [&] { return closing_; });
                      --answering_;
                      response.status = canned.status;
                      response.set_content(canned.body, "application/json");
                  });
    // The port is bound before the thread starts, so Address() is valid once the constructor
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing to a server whose loop has not begun.
    while (!server_->is_running()) std::this_thread::yield();
}

FakeBackendServer::~FakeBackendServer() {
    Close();
}

void FakeBackendServer::Close() {
    {
        std::lock_guard lock(mutex_);
        // Waiting handlers must be let go first, or the join below would wait for them. The lock
        // is dropped before that because they need it to finish.
        closing_ = true;
    }
    changed_.notify_all();
    // The thread is no longer joinable after a first Close(), so the destructor may call it again.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

// Takes no lock itself: the caller must hold mutex_.
FakeBackendServer::Canned FakeBackendServer::AnswerFor(const std::string& path) const {
    auto it = answers_.find(path);
    if (it != answers_.end()) return it->second;
    return {404, R"({"error":{"code":"NotFound","message":"no such path"}})"};
}

void FakeBackendServer::Answer(const std::string& path, Canned canned) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(canned);
}

void FakeBackendServer::Hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Keeps the path's status and body and adds only the flag. Release() does not clear it, so
    // later requests are held too until Answer() replaces the entry.
    Canned canned = AnswerFor(path);
    canned.held = true;
    answers_[path] = std::move(canned);
}

void FakeBackendServer::Release() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    changed_.notify_all();
}

bool FakeBackendServer::WaitUntilHeld(int count) {
    std::unique_lock lock(mutex_);
    // At least count, so extra held requests do no harm; gives up after 10 s.
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return held_ >= count; });
}

std::vector<FakeBackendServer::Seen> FakeBackendServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int FakeBackendServer::MostAtOnce() const {
    std::lock_guard lock(mutex_);
    return mostAtOnce_;
}

}  // namespace test
