// The game's client against a server that attacks it: each answer is cut off at its cap or
// its deadline, the game frames on, and the login fails with one clear error.
#include "testkit/hostile_server.h"

#include <unistd.h>

#include "http_backend_fixture.h"
#include "platform/backend/backend_client.h"
#include "testkit/resident_memory.h"

namespace test {
namespace {

TEST(HostileServer, EveryAttackEndsInOneErrorWithTheGameFramingOnAndMemoryBounded) {
    // The trickle's whole answer takes 12 s: far beyond this deadline, which every other row
    // meets by its cap.
    engine::HttpTransportSettings settings;
    settings.readTimeout = std::chrono::seconds(2);
    const size_t before = testkit::ResidentBytes(getpid());
    for (const testkit::HostileAttack& row : testkit::HostileLoginAttacks()) {
        testkit::HostileServer server(row.attack);
        engine::Engine engine;
        engine::BackendClient& client = engine.SetService<engine::BackendClient>(
            std::make_unique<engine::HttpBackendClient>(engine, server.Address(), settings));
        engine::Component& owner = engine.CreateObject("Manager").AddComponent<Owner>();
        std::vector<engine::BackendError> errors;
        client.LoginWithCustomId(
            owner, {"custom-1", true, "title-1"},
            [&](const engine::LoginResult&) { ADD_FAILURE() << row.what << ": logged in"; },
            [&](const engine::BackendError& error) { errors.push_back(error); });
        // Bounded by the client's own deadline; the test's bound only catches a hang.
        EXPECT_TRUE(FramesUntil(
            engine, [&] { return !errors.empty(); }, 15))
            << row.what;
        ASSERT_EQ(errors.size(), 1u) << row.what;
        EXPECT_EQ(errors[0].code, row.code) << row.what << ": " << errors[0].report;
        EXPECT_EQ(errors[0].report.find('\n'), std::string::npos) << errors[0].report;
        EXPECT_LT(errors[0].report.size(), 400u) << row.what;
        EXPECT_LT(testkit::ResidentBytes(getpid()), before + 64 * 1024 * 1024) << row.what;
    }
}

}  // namespace
}  // namespace test
