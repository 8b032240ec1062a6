/*
 * Drives the HTTP backend client against an in-process server of canned answers and checks in
 * which frame, in what order and for which owner the callbacks run. Callbacks are handed over by
 * engine frames, so a test sends its requests and then runs frames until the answers show up.
 * Holding a path on the server and releasing it later fixes when an answer arrives, which would
 * otherwise be a race. The teardown test builds its own engine, because it has to destroy it while
 * requests are still waiting.
 */
#include "platform/backend/http_backend_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "http_backend_fixture.h"
#include "platform/core/engine.h"

using namespace engine;
using test::FakeBackendServer;
using test::FramesUntil;
using test::HttpBackendClientTest;
using test::kLeaderboardPath;
using test::Owner;
using test::WaitedForHeldAnswers;

namespace {

// Calls the login in its OnStart, which runs in the frame before its input stage, and waits
// there until the answer has come back.
class StartCaller : public Component {
  public:
    uint64_t calledInFrame = 0;
    bool arrivedBeforeInput = false;
    // Set by success and failure alike, since the test measures when the answer is handed over and
    // not what it says.
    std::optional<uint64_t> answeredInFrame;

  protected:
    void OnStart() override {
        calledInFrame = Time::FrameCount();
        Backend().LoginWithCustomId(
            *this, {"custom-1", true, "title-1"},
            [this](const LoginResult&) { answeredInFrame = Time::FrameCount(); },
            [this](const BackendError&) { answeredInFrame = Time::FrameCount(); });
        // Blocking here puts the answer in the client's hands before this frame goes on to its
        // input stage, so a client that handed over answers in the frame of the call would be
        // caught. The cast holds because the fixture registers an HttpBackendClient as the
        // BackendClient service.
        arrivedBeforeInput =
            static_cast<HttpBackendClient&>(Backend()).WaitForAnswer(std::chrono::seconds(10));
    }

  private:
    static BackendClient& Backend() { return *Engine::Current().FindService<BackendClient>(); }
};

}  // namespace

TEST_F(HttpBackendClientTest, AnAnswerIsHandedOverInALaterFrameNeverInsideTheCallNorItsFrame) {
    engine.Frame(1.0 / 60);
    auto& caller = engine.CreateObject("Caller").AddComponent<StartCaller>();
    engine.Frame(1.0 / 60);
    ASSERT_EQ(server.Requests().size(), 1u);
    ASSERT_TRUE(caller.arrivedBeforeInput);
    // The answer had already arrived, so an empty value means it was kept back, not that it was
    // slow.
    EXPECT_FALSE(caller.answeredInFrame) << "answered in the frame of the call";
    ASSERT_TRUE(FramesUntil(engine, [&] { return caller.answeredInFrame.has_value(); }));
    // A call made in frame N must be answered in exactly frame N + 1, not merely some later one.
    EXPECT_EQ(*caller.answeredInFrame, caller.calledInFrame + 1);
}

TEST_F(HttpBackendClientTest, AnswersAreHandedOverInTheOrderTheyArriveNotTheOrderSent) {
    LogIn();
    // The hold covers this one path, so the statistics update below is still answered at once.
    server.Hold(kLeaderboardPath);
    std::vector<std::string> answers;
    AskLeaderboard(owner, answers, "leaderboard");
    // The leaderboard request must have reached the server before the other is sent, or the order
    // of sending would be uncertain.
    ASSERT_TRUE(server.WaitUntilHeld(1));
    client.UpdateStatistics(
        owner, {{"TotalScore", 7, 0}}, [&] { answers.push_back("statistics"); },
        [&](const BackendError& e) { answers.push_back("statistics:" + e.code); });
    // With the leaderboard held, this first answer can come from the statistics call alone.
    // Releasing before it is in would let the two answers race.
    ASSERT_TRUE(FramesUntil(engine, [&] { return !answers.empty(); }));
    server.Release();
    ASSERT_TRUE(FramesUntil(engine, [&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"statistics", "leaderboard"}));
}

TEST_F(HttpBackendClientTest, TwoSlowRequestsAreInFlightAtTheSameTime) {
    LogIn();
    server.Hold(kLeaderboardPath);
    std::vector<std::string> answers;
    AskLeaderboard(owner, answers, "first");
    AskLeaderboard(owner, answers, "second");
    // Held answers come only once released: both held means both were sent before either
    // was answered.
    EXPECT_TRUE(server.WaitUntilHeld(2)) << "the second request waited for the first";
    server.Release();
    ASSERT_TRUE(FramesUntil(engine, [&] { return answers.size() == 2; }));
    // The login was answered before these two were sent, so the peak comes from them: 2 if they
    // overlapped, 1 if one waited for the other.
    EXPECT_EQ(server.MostAtOnce(), 2);
}

TEST_F(HttpBackendClientTest, NoAnswerReachesAnOwnerDestroyedWhileItsRequestWasInFlight) {
    LogIn();
    server.Hold(kLeaderboardPath);
    Component& doomed = engine.CreateObject("Doomed").AddComponent<Owner>();
    std::vector<std::string> answers;
    AskLeaderboard(doomed, answers, "doomed");
    AskLeaderboard(owner, answers, "kept");
    ASSERT_TRUE(server.WaitUntilHeld(2));
    // The owner goes while both answers are still held, and a frame runs before the release, so
    // its answer can arrive only after it is gone.
    engine.Destroy(doomed.Owner());
    engine.Frame(1.0 / 60);
    server.Release();
    ASSERT_TRUE(FramesUntil(engine, [&] { return !answers.empty(); }));
    // The kept answer may arrive first. Without waiting for both requests to finish, the test
    // could end before the doomed one had its chance to be delivered wrongly.
    ASSERT_TRUE(FramesUntil(engine, [&] { return Http().InFlight() == 0; }));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(answers, std::vector<std::string>{"kept"});
}

TEST_F(HttpBackendClientTest, AnAnswerDuringASceneLoadReachesTheSurvivorButNotTheUnloadedScene) {
    LogIn();
    // Without this the fixture's owner would be unloaded with its scene, and the survivor's answer
    // would have nobody to reach.
    engine.SurviveSceneLoads(owner.Owner());
    engine.GetScenes().Add("Menu",
                           [](Engine& e) { e.CreateObject("MenuObject").AddComponent<Owner>(); });
    engine.GetScenes().AddSteps("Game", [](SceneBuild& build) {
        for (int i = 0; i < 3; ++i)
            build.Then([](Engine& e) { e.CreateObject("GameObject").AddComponent<Owner>(); });
    });
    engine.GetScenes().LoadNow("Menu");
    Component& menuOwner = *engine.Find("MenuObject")->GetComponent<Owner>();
    server.Hold(kLeaderboardPath);
    std::vector<std::string> answers;
    AskLeaderboard(menuOwner, answers, "menu");
    AskLeaderboard(owner, answers, "survivor");
    ASSERT_TRUE(server.WaitUntilHeld(2));

    auto load = engine.GetScenes().LoadAsync(std::string_view("Game"));
    ASSERT_TRUE(load);
    // Keeps the load unfinished however many frames the wait below needs, so the answer is certain
    // to land in the middle of it.
    load->allowSceneActivation = false;
    engine.Frame(1.0 / 60);
    // The menu's request is sent again so that one answer arrives mid-load while its owner
    // lives; the held ones go after the scene is replaced.
    server.Answer(kLeaderboardPath, {200, R"({"entries":[]})"});
    // The new canned answer is not held, so this third request is answered while the first two
    // still wait at the server.
    AskLeaderboard(menuOwner, answers, "menu-mid-load");
    ASSERT_TRUE(FramesUntil(engine, [&] { return !answers.empty(); }));
    EXPECT_FALSE(load->isDone);
    load->allowSceneActivation = true;
    ASSERT_TRUE(FramesUntil(engine, [&] { return load->isDone; }));
    // By now the menu scene has been replaced, so of the two held answers \"menu\" has lost its
    // owner and \"survivor\" still has one.
    server.Release();
    ASSERT_TRUE(FramesUntil(engine, [&] { return Http().InFlight() == 0; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"menu-mid-load", "survivor"}));
}

TEST_F(HttpBackendClientTest, FramesKeepComingWhileTheServerHoldsTheAnswer) {
    LogIn();
    server.Hold(kLeaderboardPath);
    std::vector<std::string> answers;
    AskLeaderboard(owner, answers, "leaderboard");
    ASSERT_TRUE(server.WaitUntilHeld(1));
    // A frame that waited for the answer would not return before the server's answers go.
    EXPECT_FALSE(WaitedForHeldAnswers(server, [&] {
        // 300 frames are 5 s of game time, run without a pause. If one of them blocked on the
        // answer, the watch thread would release it after 30 s and the helper would return true.
        for (int frame = 0; frame < 300; ++frame) engine.Frame(1.0 / 60);
    }));
    EXPECT_TRUE(answers.empty());
    server.Release();
    ASSERT_TRUE(FramesUntil(engine, [&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"leaderboard"});
}

TEST(HttpBackendClientTeardown, EndsWithRequestsInFlightWithoutTheirAnswersAndCallsNoCallback) {
    FakeBackendServer server;
    bool called = false;
    // Held in an optional so that the test can destroy the engine at a chosen moment while the
    // server, declared earlier, lives on.
    std::optional<Engine> engine(std::in_place);
    // Far beyond any bound of the test: only cutting the connections ends the workers' wait.
    HttpTransportSettings settings;
    settings.readTimeout = std::chrono::minutes(10);
    auto& client = engine->SetService<BackendClient>(
        std::make_unique<HttpBackendClient>(*engine, server.Address(), settings));
    Component& owner = engine->CreateObject("Manager").AddComponent<Owner>();
    bool in = false;
    client.LoginWithCustomId(owner, {"custom-1", true, "title-1"},
                             [&](const LoginResult&) { in = true; }, {});
    ASSERT_TRUE(FramesUntil(*engine, [&] { return in; }));
    server.Hold(kLeaderboardPath);
    // More than the workers: some are in flight, the others not yet sent.
    for (int i = 0; i < 6; ++i)
        client.GetLeaderboard(
            owner, {"TotalScore", 0, 100}, [&](const auto&) { called = true; },
            [&](const BackendError&) { called = true; });
    // Four of the six calls must be waiting at the server before the teardown starts, which leaves
    // at most two unsent, so both states are covered.
    ASSERT_TRUE(server.WaitUntilHeld(4));

    // Destroying the engine takes the client it owns with it. A teardown that waited for the held
    // answers would return only after the watch thread released them, and the helper would report
    // true.
    EXPECT_FALSE(WaitedForHeldAnswers(server, [&] { engine.reset(); }));
    EXPECT_FALSE(called);
}
