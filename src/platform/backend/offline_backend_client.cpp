/*
 * Answers login calls with a delayed failure and refuses the other requests by throwing. The three
 * login methods all go through FailLogin(), which queues the error callback with the frame it is
 * due in; SampleInput(), called by the engine's frame loop, delivers what is due.
 * Backend::Client() hands out the installed client or creates this one.
 */
#include "platform/backend/offline_backend_client.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace engine {

OfflineBackendClient::OfflineBackendClient(Engine& engine) : clock_(engine.GetClock()) {}

void OfflineBackendClient::FailLogin(Component& owner, BackendFailure failed) {
    // A login made in frame 10 is due in frame 11. The SampleInput() of frame 10 may still be
    // ahead, and it leaves the entry alone, so the callback never runs inside the login call or in
    // the same frame.
    pending_.push_back({clock_.FrameCount() + 1, Ref<Component>(owner), std::move(failed)});
}

// The login data and the success callback are left unnamed because neither is used; only the owner
// and the error callback are kept.
void OfflineBackendClient::LoginWithCustomId(Component& owner, const CustomIdLogin&,
                                             BackendSuccess<LoginResult>, BackendFailure failed) {
    FailLogin(owner, std::move(failed));
}

void OfflineBackendClient::LoginWithAndroidDeviceId(Component& owner, const AndroidDeviceLogin&,
                                                    BackendSuccess<LoginResult>,
                                                    BackendFailure failed) {
    FailLogin(owner, std::move(failed));
}

void OfflineBackendClient::LoginWithGameService(Component& owner, const GameServiceLogin&,
                                                BackendSuccess<LoginResult>,
                                                BackendFailure failed) {
    FailLogin(owner, std::move(failed));
}

void OfflineBackendClient::UpdateDisplayName(Component&, const std::string&,
                                             BackendSuccess<std::string>, BackendFailure) {
    // The refusal is an exception, so neither callback is called and nothing is queued.
    throw RefusedBeforeLogin("display name update");
}

void OfflineBackendClient::UpdateUserData(Component&, const UserData&, BackendDone,
                                          BackendFailure) {
    throw RefusedBeforeLogin("user data update");
}

void OfflineBackendClient::GetUserData(Component&, const std::optional<std::string>&,
                                       BackendSuccess<UserData>, BackendFailure) {
    throw RefusedBeforeLogin("user data request");
}

void OfflineBackendClient::UpdateStatistics(Component&, const std::vector<StatisticUpdate>&,
                                            BackendDone, BackendFailure) {
    throw RefusedBeforeLogin("statistics update");
}

void OfflineBackendClient::GetLeaderboard(Component&, const LeaderboardQuery&,
                                          BackendSuccess<std::vector<LeaderboardEntry>>,
                                          BackendFailure) {
    throw RefusedBeforeLogin("leaderboard request");
}

void OfflineBackendClient::SampleInput() {
    const uint64_t frame = clock_.FrameCount();
    std::vector<Pending> due;
    // Due entries are moved out before the first callback runs. A callback that logs in again
    // appends to the pending list, which would break a loop walking that same list.
    std::erase_if(pending_, [&](Pending& p) {
        if (p.dueFrame > frame) return false;
        due.push_back(std::move(p));
        return true;
    });
    const BackendError error =
        MakeBackendError("login", kLoginCode, "this build has no game backend; playing offline");
    // A callback may log in again; that answer comes in a later frame still.
    for (Pending& answer : due)
        if (answer.owner && answer.failed) answer.failed(error);
}

namespace Backend {

BackendClient& Client() {
    Engine& engine = Engine::Current();
    if (auto* client = engine.FindService<BackendClient>()) return *client;
    // Stored as the engine's service, so the next call finds this same client and its pending
    // answers.
    return engine.SetService<BackendClient>(std::make_unique<OfflineBackendClient>(engine));
}

}  // namespace Backend

}  // namespace engine
