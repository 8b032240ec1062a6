#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fake_backend_server.h"
#include "platform/backend/http_backend_client.h"
#include "platform/core/engine.h"

namespace test {

inline constexpr const char* kLeaderboardPath = "/v1/leaderboard/get";

// Runs frames of 1/60 s until `done` holds or `seconds` of real time have gone by: the
// answers of a real connection take real time. True when `done` came.
inline bool FramesUntil(engine::Engine& engine, const std::function<bool()>& done,
                        double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs `body` while the server holds its answers, and lets them go only if `body` has not
// returned within a bound far beyond what it needs: true when that was needed, that is when
// `body` waited for an answer.
inline bool WaitedForHeldAnswers(FakeBackendServer& server, const std::function<void()>& body) {
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    bool released = false;
    std::thread watch([&] {
        std::unique_lock lock(mutex);
        if (!returned.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
            released = true;
            server.Release();
        }
    });
    body();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_one();
    watch.join();
    return released;
}

class Owner : public engine::Component {};

// A fake server, an engine whose backend is an HTTP client of that server, and an owner.
class HttpBackendClientTest : public ::testing::Test {
  protected:
    explicit HttpBackendClientTest(engine::HttpTransportSettings settings = {})
        : client(engine.SetService<engine::BackendClient>(
              std::make_unique<engine::HttpBackendClient>(engine, server.Address(), settings))),
          owner(engine.CreateObject("Manager").AddComponent<Owner>()) {}

    // Logs in with a custom id in title "title-1", and runs frames until the answer is in.
    void LogIn() {
        bool in = false;
        client.LoginWithCustomId(
            owner, {"custom-1", true, "title-1"}, [&](const engine::LoginResult&) { in = true; },
            [&](const engine::BackendError& e) { ADD_FAILURE() << e.report; });
        ASSERT_TRUE(FramesUntil(engine, [&] { return in; }));
    }

    // A leaderboard request whose answer appends `label` (and an error's code) to `answers`.
    void AskLeaderboard(engine::Component& by, std::vector<std::string>& answers,
                        std::string label) {
        client.GetLeaderboard(
            by, {"TotalScore", 0, 100, true, true},
            [&answers, label](const std::vector<engine::LeaderboardEntry>&) {
                answers.push_back(label);
            },
            [&answers, label](const engine::BackendError& e) {
                answers.push_back(label + ":" + e.code);
            });
    }

    engine::HttpBackendClient& Http() { return static_cast<engine::HttpBackendClient&>(client); }

    FakeBackendServer server;
    engine::Engine engine;
    engine::BackendClient& client;
    engine::Component& owner;
};

}  // namespace test
