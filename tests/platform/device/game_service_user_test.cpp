/*
 * Checks when a sign-in request is answered and with what. Authenticate records the request and
 * returns; the answer arrives through the callback during a later engine.Frame, so the tests must
 * run frames before they look at it. The outcome comes from the game service settings passed to
 * InstallDevice and from whether the user is already signed in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"

using namespace engine;

namespace {

DeviceService& InstallDevice(Engine& engine, GameServiceSettings service) {
    DeviceSettings settings;
    settings.gameService = std::move(service);
    return engine.SetService<DeviceService>(
        std::make_unique<DeviceService>(engine, std::move(settings)));
}

// Asks for a sign-in from its first frame, as the backend manager does.
struct SignInOnStart : Component {
    // Borrowed, and used without a check in OnStart, so it must be set before the first frame and
    // outlive the component.
    std::vector<std::string>* journal = nullptr;
    void OnStart() override {
        journal->push_back("ask");
        // The callback copies the journal pointer and does not capture the component. Passing the
        // component as owner ties the answer to its lifetime.
        Device::LocalUser().Authenticate(
            *this, [j = journal](bool ok) { j->push_back(ok ? "answer:yes" : "answer:no"); });
    }
    void OnFrame() override { journal->push_back("frame"); }
};

}  // namespace

TEST(GameServiceUser, AnswersInALaterFrameWithTheConfiguredOutcome) {
    struct Row {
        const char* name;
        bool authenticates;
        std::string userId;
        bool expected;
    };
    // An empty user id turns a configured success into a refusal.
    const Row rows[] = {{"configured to succeed", true, "player-7", true},
                        {"configured to refuse", false, "player-7", false},
                        {"success without an id", true, "", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine engine;
        GameServiceUser& user =
            InstallDevice(engine, {row.authenticates, row.userId, "Ann", 1}).LocalUser();
        // The empty optional keeps "not answered yet" apart from "answered no".
        std::optional<bool> answer;
        user.Authenticate([&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer.has_value()) << "never answered inside the request";
        engine.Frame(0.02);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, row.expected);
        EXPECT_EQ(user.IsAuthenticated(), row.expected);
        EXPECT_EQ(user.Id(), row.expected ? row.userId : "");
    }
}

TEST(GameServiceUser, RequestFromAFrameIsAnsweredBeforeTheNextFramesComponents) {
    Engine engine;
    InstallDevice(engine, {true, "player-7", "Ann", 1});
    std::vector<std::string> journal;
    // Setting the journal in the constructor makes it available before OnStart runs.
    struct Preset : SignInOnStart {
        explicit Preset(std::vector<std::string>* j) { journal = j; }
    };
    engine.CreateObject("Backend").AddComponent<Preset>(&journal);
    // The first frame runs OnStart and then OnFrame, giving "ask", "frame". The second delivers
    // the answer before OnFrame, giving "answer:yes", "frame".
    engine.Frame(0.02);
    engine.Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"ask", "frame", "answer:yes", "frame"}));
}

TEST(GameServiceUser, SignedInUserStaysSignedInWhenThePlatformLaterRefuses) {
    Engine engine;
    DeviceService& device = InstallDevice(engine, {true, "player-7", "Ann", 1});
    device.LocalUser().Authenticate([](bool) {});
    engine.Frame(0.02);
    // The refusal is set after the first sign-in, so the second request is answered yes because of
    // the existing sign-in.
    device.Settings().gameService.authenticates = false;
    std::optional<bool> answer;
    device.LocalUser().Authenticate([&](bool ok) { answer = ok; });
    engine.Frame(0.02);
    EXPECT_EQ(answer, true);
    EXPECT_EQ(device.LocalUser().Id(), "player-7");
}

TEST(GameServiceUser, AnswerToADestroyedOwnerIsDropped) {
    Engine engine;
    DeviceService& device = InstallDevice(engine, {true, "player-7", "Ann", 2});
    auto& object = engine.CreateObject("Backend");
    struct Plain : Component {};
    auto& owner = object.AddComponent<Plain>();
    bool called = false;
    device.LocalUser().Authenticate(owner, [&](bool) { called = true; });
    // The owner goes while its request is still waiting. Later frames must drop the request
    // altogether, not just skip the call, hence the check of the pending count.
    engine.Destroy(object);
    engine.Frame(0.02);
    engine.Frame(0.02);
    EXPECT_FALSE(called);
    EXPECT_EQ(device.LocalUser().PendingAnswers(), 0u);
}
