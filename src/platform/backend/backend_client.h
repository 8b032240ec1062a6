#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/service.h"

namespace engine {

class Component;

// An answer the backend gave instead of a result.
struct BackendError {
    std::string code;     // the error code's name, e.g. "NotLoggedIn"
    std::string message;  // one line for a person
    std::string report;   // the whole report: code, message and details
};

// Thrown on the spot by a call the client will not send (before a login has succeeded):
// the caller learns it at once, not through its error callback.
class BackendRefused : public std::runtime_error {
  public:
    explicit BackendRefused(BackendError error)
        : std::runtime_error(error.report), error_(std::move(error)) {}
    const BackendError& Error() const { return error_; }

  private:
    BackendError error_;
};

struct LoginResult {
    bool newlyCreated = false;
    std::string playerId;
};

struct CustomIdLogin {
    std::string customId;
    bool createAccount = false;
    std::string titleId;
};

struct AndroidDeviceLogin {
    std::string androidDeviceId;
    std::string androidDevice;
    std::string os;
    bool createAccount = false;
    std::string titleId;
};

struct GameServiceLogin {
    std::string playerId;  // the platform game service's user id
    bool createAccount = false;
    std::string titleId;
    // Which game service vouches for the id: "GameCenter" or "GooglePlay".
    std::string service = "GameCenter";
};

struct StatisticUpdate {
    std::string name;
    int32_t value = 0;
    int32_t version = 0;
};

struct LeaderboardQuery {
    std::string statistic;
    int32_t startPosition = 0;
    int32_t maxResults = 10;
    // Which parts of each entry's profile come back.
    bool showDisplayName = false;
    bool showOrigination = false;
};

struct LeaderboardEntry {
    int32_t position = 0;
    int32_t value = 0;
    std::string displayName;
    std::string playerId;
    // How the account was first logged in ("CustomId", "AndroidDevice", "GameCenter",
    // "GooglePlay"); empty when the profile was not asked for.
    std::string origination;
};

// User data as the backend returns it: entries in its order, key to string value.
using UserData = std::vector<std::pair<std::string, std::string>>;

template <class Result>
using BackendSuccess = std::function<void(const Result&)>;
using BackendDone = std::function<void()>;
using BackendFailure = std::function<void(const BackendError&)>;

// The hosted game backend, as the game uses it. Every call is asynchronous: exactly one of
// its two callbacks runs later, on the main thread, at the start of a later frame (never
// inside the call), and none once `owner` has been destroyed. Calls other than the logins
// throw BackendRefused on the spot while no login has succeeded. Main thread only.
class BackendClient : public FrameSystem {
  public:
    virtual void LoginWithCustomId(Component& owner, const CustomIdLogin& request,
                                   BackendSuccess<LoginResult> done, BackendFailure failed) = 0;
    virtual void LoginWithAndroidDeviceId(Component& owner, const AndroidDeviceLogin& request,
                                          BackendSuccess<LoginResult> done,
                                          BackendFailure failed) = 0;
    virtual void LoginWithGameService(Component& owner, const GameServiceLogin& request,
                                      BackendSuccess<LoginResult> done, BackendFailure failed) = 0;
    // The result is the new display name.
    virtual void UpdateDisplayName(Component& owner, const std::string& displayName,
                                   BackendSuccess<std::string> done, BackendFailure failed) = 0;
    virtual void UpdateUserData(Component& owner, const UserData& data, BackendDone done,
                                BackendFailure failed) = 0;
    // `playerId` none: the logged-in player. Every key is returned.
    virtual void GetUserData(Component& owner, const std::optional<std::string>& playerId,
                             BackendSuccess<UserData> done, BackendFailure failed) = 0;
    virtual void UpdateStatistics(Component& owner, const std::vector<StatisticUpdate>& updates,
                                  BackendDone done, BackendFailure failed) = 0;
    virtual void GetLeaderboard(Component& owner, const LeaderboardQuery& query,
                                BackendSuccess<std::vector<LeaderboardEntry>> done,
                                BackendFailure failed) = 0;
};

}  // namespace engine
