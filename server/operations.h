#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "server/json_fields.h"
#include "server/leaderboard_cache.h"
#include "server/login_limiter.h"
#include "server/session_cache.h"
#include "server/stores/store.h"
#include "server/validation.h"

namespace backend {

// One request as the operations see it, apart from HTTP.
struct Call {
    std::string_view path;
    const std::string& body;
    std::string_view authorization;  // the Authorization header, empty when absent
    std::string_view address;        // the caller's address, for the login limits
};

struct Reply {
    int status = 200;
    std::string body;
    int retryAfterSeconds = 0;  // above 0: send a Retry-After header
    std::string fault;          // for the server's log: why a 500 came about
};

// Runs one operation into its reply: its result with 200, an ApiError as the error it names,
// any other failure as a 500 whose reason goes to the log only. Never throws.
Reply AnswerOf(const std::function<std::string()>& operation);

// Milliseconds of the wall clock since 1970: the clock of ticket expiry, shared by processes.
std::int64_t WallClockMs();

// The operations of the protocol: each checks its call (ticket, title, fields) and acts on
// the store only when every rule holds, so a refused call writes nothing.
class Operations {
  public:
    // `userDataQuotaBytes`: what one player's user data may hold in all (keys and values);
    // `clockMs` tells the time of ticket expiry and login limits (called on any thread).
    Operations(Store& store, LoginLimiter& limiter, std::chrono::seconds ticketLifetime,
               std::uint64_t userDataQuotaBytes = kUserDataQuotaBytes,
               std::function<std::int64_t()> clockMs = WallClockMs);

    // Answers one call: the result, or the error that names the broken rule (500 only for a
    // failure of the store). Never throws. Any thread.
    Reply Answer(const Call& call);

    // The answer a call gets from memory alone, never waiting on the store: a leaderboard
    // read whose session and answer are both kept, the same body Answer() would give it with
    // 200. Null for any other call, which needs Answer(). Never throws. Any thread.
    LeaderboardCache::Answer KeptAnswer(const Call& call);

    // The error answer's body.
    static std::string ErrorBody(std::string_view code, std::string_view message);

  private:
    using LoginOperation = std::string (Operations::*)(const Json& body, std::string_view address);
    using PlayerOperation = std::string (Operations::*)(const Json& body, const Session& session);

    std::string Dispatch(const Call& call);
    Session Authenticate(std::string_view authorization);
    // The ticket of an Authorization header that names one well formed; throws NotLoggedIn.
    static std::string_view TicketOf(std::string_view authorization);
    // The call's body, once its title is the session's; throws the rule it breaks.
    static Json TitledBody(const Call& call, const Session& session);

    std::string LoginWithCustomId(const Json& body, std::string_view address);
    std::string LoginWithDevice(const Json& body, std::string_view address);
    std::string LoginWithGameService(const Json& body, std::string_view address);
    // The steps every login shares once its own fields are read.
    std::string Login(const Json& body, std::string_view address, const std::string& origination,
                      const std::string& id);

    std::string SetDisplayName(const Json& body, const Session& session);
    std::string UpdateUserData(const Json& body, const Session& session);
    std::string GetUserData(const Json& body, const Session& session);
    std::string UpdateStatistics(const Json& body, const Session& session);
    std::string GetLeaderboard(const Json& body, const Session& session);
    // A leaderboard read's board and range, and the key its answer is kept under.
    struct BoardRead {
        std::string statistic;
        std::int64_t start = 0;
        int count = 0;
        std::string key;
    };
    // The read a body asks for in the session's title; throws the rule it breaks.
    static BoardRead ReadOfBoard(const Json& body, const Session& session);

    Store& store_;
    LoginLimiter& limiter_;
    std::chrono::seconds ticketLifetime_;
    std::uint64_t userDataQuotaBytes_;
    std::function<std::int64_t()> clockMs_;
    LeaderboardCache leaderboards_{1024};
    SessionCache sessions_{16384};
};

}  // namespace backend
