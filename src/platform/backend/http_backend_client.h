#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/backend/backend_address.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/backend_transport.h"
#include "platform/core/handle.h"

namespace engine {

class Clock;
class Engine;

// The game backend over HTTP (server/PROTOCOL.md). Requests go to the transport (a small pool
// of worker threads, or the browser's fetch) and may overlap; their answers are handed over at the
// start of a later frame, in the order they arrived. Nothing on the main thread waits for the
// network. A server that cannot be reached answers "ServiceUnavailable"; an answer the protocol
// does not allow, "BadResponse". The session ticket of the last successful login is kept in memory
// only and never written to a log line or a report.
class HttpBackendClient final : public BackendClient {
  public:
    // Over sockets to `address` (http_transport).
    HttpBackendClient(Engine& engine, BackendAddress address, HttpTransportSettings settings = {});
    // Over the given transport (the browser's fetch on the web).
    HttpBackendClient(Engine& engine, std::unique_ptr<BackendTransport> transport);
    // Drops the answers still to come, without calling their callbacks; returns within the
    // transport's bound even with requests in flight.
    ~HttpBackendClient() override;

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

    // Hands over the answers that have arrived for requests of earlier frames, oldest first.
    // A callback may call the client again; those answers come in a later frame still.
    void SampleInput() override;

    // Blocks until an answer waits to be handed over by the next SampleInput or `most` has
    // gone by; true when one waits. For a caller with nothing else to do meanwhile (tests).
    bool WaitForAnswer(std::chrono::milliseconds most) {
        return !held_.empty() || transport_->WaitForReply(most);
    }

    // Requests sent whose answer has not been handed over (or dropped) yet.
    size_t InFlight() const { return pending_.size(); }

  private:
    // A request sent; its reply, parsed on the transport's thread, carries what to deliver.
    struct Pending {
        Ref<Component> owner;
        uint64_t sentInFrame;
    };

    // Every call but a login carries the session ticket.
    void Send(Component& owner, const char* path, std::string body, bool withTicket,
              HttpPrepare prepare);
    // Throws BackendRefused while no login has succeeded.
    void RequireLogin(std::string_view operation) const;
    template <class Request>
    void Login(Component& owner, const char* path, const Request& request,
               BackendSuccess<LoginResult> done, BackendFailure failed);

    const Clock& clock_;
    std::unordered_map<uint64_t, Pending> pending_;
    // Arrived, but for a request of the frame that is running: handed over next frame.
    std::vector<HttpReply> held_;
    uint64_t nextId_ = 1;
    std::string ticket_;
    std::string titleId_;
    // Last: its workers stop before anything they could reach goes.
    std::unique_ptr<BackendTransport> transport_;
};

}  // namespace engine
