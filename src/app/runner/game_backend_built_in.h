#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend_client.h"

namespace backend {
class BackendServer;
}
namespace engine {
class Engine;
}

namespace app {

// The built-in server over backend.db in the data directory, with the client that talks to it,
// both started at the first call a scene makes: a run that never needs the backend (one frame,
// the splash screen) starts none of their threads. When the server does not start, the offline
// client answers from then on, after one warning line.
class BuiltInBackendClient final : public engine::BackendClient {
  public:
    BuiltInBackendClient(engine::Engine& engine, std::filesystem::path dataDir);
    // The client goes before the server it talks to.
    ~BuiltInBackendClient() override;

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

    // Hands over the started client's answers; nothing to do before the first call.
    void SampleInput() override;
    // Whether a call has started the server (or found that it cannot start).
    bool Started() const { return client_ != nullptr; }

  private:
    engine::BackendClient& Client();

    engine::Engine& engine_;
    std::filesystem::path dataDir_;
    std::unique_ptr<backend::BackendServer> server_;
    std::unique_ptr<engine::BackendClient> client_;
};

}  // namespace app
