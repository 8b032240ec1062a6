/*
 * Records a caller's backend answers in one engine, plays them back in a second and compares what
 * the caller saw. Caller.Play makes the same two calls on either client and notes each outcome.
 * The recording callback sends each answer through the replay file's text form, and the resulting
 * map is all that the second engine gets from the first run.
 */
#include "app/replay/backend_replay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner/build_identity.h"
#include "platform/backend/offline_backend_client.h"
#include "platform/core/engine.h"

namespace app {
namespace {

using namespace engine;

class Manager : public Component {};

ReplayHeader Header() {
    ReplayHeader header;
    header.build = BuildIdentity();
    return header;
}

// What a caller saw of its calls, in order: "refused", "failed@F" or "ok@F" with the frame.
struct Caller {
    Engine& engine;
    Component& owner;
    std::vector<std::string> seen;

    void Play(BackendClient& client) {
        auto at = [this](const char* what) {
            return std::string(what) + "@" + std::to_string(engine.GetClock().FrameCount());
        };
        // at is copied into both callbacks because it is a local of Play, while this stays a
        // pointer, so the Caller has to outlive the pending login.
        client.LoginWithCustomId(
            owner, {"id", true, "title"}, [&, at](const LoginResult&) { seen.push_back(at("ok")); },
            [&, at](const BackendError&) { seen.push_back(at("failed")); });
        try {
            client.UpdateUserData(
                owner, {{"GameData", "{}"}}, [] {}, [](const BackendError&) {});
        } catch (const BackendRefused& refused) {
            seen.push_back("refused: " + refused.Error().code);
        }
        engine.Frame(0.02);
        engine.Frame(0.02);
    }
};

// A replay's backend must answer as the recorded one did: the same calls refused on the spot
// with the same error, the same answers in the same frames.
TEST(BackendReplay, RecordedAnswersComeBackAsTheyCameAndRefusalsAsTheyWere) {
    std::map<int64_t, ReplayAnswer> answers;
    std::vector<std::string> recorded;
    {
        Engine engine;
        Component& owner = engine.CreateObject("Manager").AddComponent<Manager>();
        auto client = std::make_unique<RecordingBackendClient>(
            engine, std::make_unique<OfflineBackendClient>(engine),
            [&](int64_t call, const ReplayAnswer& answer) {
                // The header goes in front because ParseReplay reads a whole replay. The text
                // holds this one answer, so begin() below is the one just recorded.
                std::istringstream line(ReplayHeaderLine(Header()) + "\n" +
                                        ReplayAnswerLine(call, answer) + "\n");
                ReplayReading read = ParseReplay(line, "answer");
                ASSERT_TRUE(read.replay) << read.error;
                answers.insert(*read.replay->answers.begin());
            });
        engine.SetService<BackendClient>(std::move(client));
        Caller caller{engine, owner, {}};
        caller.Play(*engine.FindService<BackendClient>());
        recorded = caller.seen;
    }
    // One entry is the login's answer and the other the refused update; without this check, two
    // empty lists would compare equal at the end.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(answers.size(), 2u);

    Engine engine;
    Component& owner = engine.CreateObject("Manager").AddComponent<Manager>();
    InstallReplayBackend(engine, answers);
    Caller caller{engine, owner, {}};
    caller.Play(*engine.FindService<BackendClient>());
    EXPECT_EQ(caller.seen, recorded);
}

}  // namespace
}  // namespace app
