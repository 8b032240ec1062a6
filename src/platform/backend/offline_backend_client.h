#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backend/backend_client.h"
#include "platform/backend/backend_errors.h"
#include "platform/core/handle.h"

namespace engine {

class Clock;
class Engine;

// The backend of a build without one: every login fails through its error callback in the
// next frame, so no login ever succeeds, and every other call is refused on the spot. The
// game stays fully playable offline; only the cloud copy, statistics and leaderboard are off.
class OfflineBackendClient final : public BackendClient {
  public:
    static constexpr const char* kLoginCode = kServiceUnavailableCode;
    static constexpr const char* kRefusedCode = kNotLoggedInCode;

    explicit OfflineBackendClient(Engine& engine);

    void LoginWithCustomId(Component& owner, const CustomIdLogin& request,
                           BackendSuccess<LoginResult> done, BackendFailure failed) override;
    void LoginWithAndroidDeviceId(Component& owner, const AndroidDeviceLogin& request,
                                  BackendSuccess<LoginResult> done, BackendFailure failed) override;
    void LoginWithGameService(Component& owner, const GameServiceLogin& request,
                              BackendSuccess<LoginResult> done, BackendFailure failed) override;
    void UpdateDisplayName(Component& owner, const std::string& displayName,
                           BackendSuccess<std::string> done, BackendFailure failed) override;
    void UpdateUserData(Component& owner, const UserData& data, BackendDone done,
                        BackendFailure failed) override;
    void GetUserData(Component& owner, const std::optional<std::string>& playerId,
                     BackendSuccess<UserData> done, BackendFailure failed) override;
    void UpdateStatistics(Component& owner, const std::vector<StatisticUpdate>& updates,
                          BackendDone done, BackendFailure failed) override;
    void GetLeaderboard(Component& owner, const LeaderboardQuery& query,
                        BackendSuccess<std::vector<LeaderboardEntry>> done,
                        BackendFailure failed) override;

    // Delivers the login failures that are due.
    void SampleInput() override;
    size_t PendingAnswers() const { return pending_.size(); }

  private:
    struct Pending {
        uint64_t dueFrame;
        Ref<Component> owner;
        BackendFailure failed;
    };
    void FailLogin(Component& owner, BackendFailure failed);

    const Clock& clock_;
    std::vector<Pending> pending_;
};

// The game's backend: the BackendClient service of the current engine; an offline client is
// installed on first use when the runner installed none.
namespace Backend {
BackendClient& Client();
}

}  // namespace engine
