#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/replay/replay_file.h"
#include "platform/backend/backend_client.h"
#include "platform/core/handle.h"

namespace engine {
class Engine;
}

namespace app {

// Passes every call on to the client it wraps and tells `answered` how each was answered
// (refused on the spot, or in which frame with what), numbering the calls from 0.
class RecordingBackendClient final : public engine::BackendClient {
  public:
    using Answered = std::function<void(int64_t call, const ReplayAnswer& answer)>;
    RecordingBackendClient(engine::Engine& engine, std::unique_ptr<engine::BackendClient> inner,
                           Answered answered);
    // From now on answers go unrecorded (the recorder is gone).
    void Detach() { answered_ = {}; }

    void LoginWithCustomId(engine::Component& owner, const engine::CustomIdLogin& request,
                           engine::BackendSuccess<engine::LoginResult> done,
                           engine::BackendFailure failed) override;
    void LoginWithAndroidDeviceId(engine::Component& owner,
                                  const engine::AndroidDeviceLogin& request,
                                  engine::BackendSuccess<engine::LoginResult> done,
                                  engine::BackendFailure failed) override;
    void LoginWithGameService(engine::Component& owner, const engine::GameServiceLogin& request,
                              engine::BackendSuccess<engine::LoginResult> done,
                              engine::BackendFailure failed) override;
    void UpdateDisplayName(engine::Component& owner, const std::string& displayName,
                           engine::BackendSuccess<std::string> done,
                           engine::BackendFailure failed) override;
    void UpdateUserData(engine::Component& owner, const engine::UserData& data,
                        engine::BackendDone done, engine::BackendFailure failed) override;
    void GetUserData(engine::Component& owner, const std::optional<std::string>& playerId,
                     engine::BackendSuccess<engine::UserData> done,
                     engine::BackendFailure failed) override;
    void UpdateStatistics(engine::Component& owner,
                          const std::vector<engine::StatisticUpdate>& updates,
                          engine::BackendDone done, engine::BackendFailure failed) override;
    void GetLeaderboard(engine::Component& owner, const engine::LeaderboardQuery& query,
                        engine::BackendSuccess<std::vector<engine::LeaderboardEntry>> done,
                        engine::BackendFailure failed) override;

    void PhysicsStep(float step) override { inner_->PhysicsStep(step); }
    void SampleInput() override { inner_->SampleInput(); }
    void AdvanceTweens(float gameDelta, float realDelta) override {
        inner_->AdvanceTweens(gameDelta, realDelta);
    }
    void Draw() override { inner_->Draw(); }
    void SceneLoaded() override { inner_->SceneLoaded(); }

  private:
    // Wraps the callbacks of call number `call` so that they record the answer first.
    template <class Result>
    engine::BackendSuccess<Result> Recorded(int64_t call, engine::BackendSuccess<Result> done);
    engine::BackendDone Recorded(int64_t call, engine::BackendDone done);
    engine::BackendFailure Failure(int64_t call, engine::BackendFailure failed);
    // Runs `send`; a refusal on the spot is recorded, then thrown on.
    void Send(int64_t call, const std::function<void()>& send);
    void Record(int64_t call, ReplayAnswer answer);

    engine::Engine& engine_;
    std::unique_ptr<engine::BackendClient> inner_;
    Answered answered_;
    int64_t calls_ = 0;
};

// Answers the game's calls as the recorded run's backend did, numbered alike: a call refused
// then is refused on the spot, and an answer comes in the frame it came in then (while its
// owner lives); a call never answered then is never answered.
class ReplayBackendClient final : public engine::BackendClient {
  public:
    ReplayBackendClient(engine::Engine& engine, std::map<int64_t, ReplayAnswer> answers);

    void LoginWithCustomId(engine::Component& owner, const engine::CustomIdLogin& request,
                           engine::BackendSuccess<engine::LoginResult> done,
                           engine::BackendFailure failed) override;
    void LoginWithAndroidDeviceId(engine::Component& owner,
                                  const engine::AndroidDeviceLogin& request,
                                  engine::BackendSuccess<engine::LoginResult> done,
                                  engine::BackendFailure failed) override;
    void LoginWithGameService(engine::Component& owner, const engine::GameServiceLogin& request,
                              engine::BackendSuccess<engine::LoginResult> done,
                              engine::BackendFailure failed) override;
    void UpdateDisplayName(engine::Component& owner, const std::string& displayName,
                           engine::BackendSuccess<std::string> done,
                           engine::BackendFailure failed) override;
    void UpdateUserData(engine::Component& owner, const engine::UserData& data,
                        engine::BackendDone done, engine::BackendFailure failed) override;
    void GetUserData(engine::Component& owner, const std::optional<std::string>& playerId,
                     engine::BackendSuccess<engine::UserData> done,
                     engine::BackendFailure failed) override;
    void UpdateStatistics(engine::Component& owner,
                          const std::vector<engine::StatisticUpdate>& updates,
                          engine::BackendDone done, engine::BackendFailure failed) override;
    void GetLeaderboard(engine::Component& owner, const engine::LeaderboardQuery& query,
                        engine::BackendSuccess<std::vector<engine::LeaderboardEntry>> done,
                        engine::BackendFailure failed) override;

    // Delivers the answers due in this frame, in call order.
    void SampleInput() override;

  private:
    // Every kind of login answers alike.
    void Login(engine::Component& owner, engine::BackendSuccess<engine::LoginResult> done,
               engine::BackendFailure failed);
    // Queues call `call`'s answer: `success` with the recorded answer, or `failed`.
    void Answer(engine::Component& owner, std::function<void(const ReplayAnswer&)> success,
                engine::BackendFailure failed);

    struct Due {
        int64_t frame;
        int64_t order;
        engine::Ref<engine::Component> owner;
        std::function<void()> deliver;
    };
    engine::Engine& engine_;
    std::map<int64_t, ReplayAnswer> answers_;
    int64_t calls_ = 0;
    std::vector<Due> due_;
};

// Installs a ReplayBackendClient as the engine's backend client.
void InstallReplayBackend(engine::Engine& engine, std::map<int64_t, ReplayAnswer> answers);

}  // namespace app
