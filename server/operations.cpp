/*
 * Takes a call from its path to its reply. Answer runs Dispatch inside AnswerOf, which turns
 * thrown errors into error replies; Dispatch picks the operation and, for those of a player, first
 * settles the session and the title. KeptAnswer is a shorter way for leaderboard reads that uses
 * the same checks but gives up with null where Answer would go to the store or report an error.
 * Both share the session cache, which Authenticate fills.
 */
#include "server/operations.h"

#include <utility>

#include "protocol/backend_wire.h"
#include "server/api_error.h"
#include "server/secrets.h"
#include "server/validation.h"

namespace backend {

std::int64_t WallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The store and the limiter are held by reference, so both must outlive this object.
Operations::Operations(Store& store, LoginLimiter& limiter, std::chrono::seconds ticketLifetime,
                       std::uint64_t userDataQuotaBytes, std::function<std::int64_t()> clockMs)
    : store_(store),
      limiter_(limiter),
      ticketLifetime_(ticketLifetime),
      userDataQuotaBytes_(userDataQuotaBytes),
      clockMs_(std::move(clockMs)) {}

std::string Operations::ErrorBody(std::string_view code, std::string_view message) {
    return Dump(Json{
        {wire::field::kError, {{wire::field::kCode, code}, {wire::field::kMessage, message}}}});
}

Reply AnswerOf(const std::function<std::string()>& operation) {
    try {
        return {200, operation(), 0, {}};
    } catch (const ApiError& refused) {
        return {refused.Status(),
                Operations::ErrorBody(refused.Code(), refused.what()),
                refused.RetryAfterSeconds(),
                {}};
    } catch (const std::exception& failure) {
        // The reason stays in the server's log (it names no secret); the caller learns only
        // that the fault is ours.
        return {500,
                Operations::ErrorBody(wire::code::kInternalError,
                                      "the server could not answer; try again later"),
                0, failure.what()};
    }
}

Reply Operations::Answer(const Call& call) {
    return AnswerOf([&] { return Dispatch(call); });
}

// The result is a view into the caller's header and lives no longer than that text.
std::string_view Operations::TicketOf(std::string_view authorization) {
    constexpr std::string_view kScheme = wire::header::kBearer;
    if (authorization.empty()) throw ApiError::NotLoggedIn("no session ticket; log in first");
    // The prefix is tested first, so the substr after it can't start beyond the end of the header.
    // The match is exact, letter case included.
    if (!authorization.starts_with(kScheme) ||
        !LooksLikeTicket(authorization.substr(kScheme.size())))
        throw ApiError::NotLoggedIn("the session ticket is malformed");
    return authorization.substr(kScheme.size());
}

Session Operations::Authenticate(std::string_view authorization) {
    const Digest ticketHash = Sha256(TicketOf(authorization));
    const std::int64_t nowMs = clockMs_();
    // One reading of the clock serves both lookups, so cache and store judge expiry at the same
    // moment.
    if (std::optional<Session> kept = sessions_.Find(ticketHash, nowMs)) return *kept;
    const std::optional<Session> session = store_.FindSession(ticketHash, nowMs);
    if (!session) throw ApiError::NotLoggedIn("the session ticket is unknown or has expired");
    // Only sessions the store has found are kept; an unknown ticket is looked up in the store
    // again each time.
    sessions_.Keep(ticketHash, *session);
    return *session;
}

Json Operations::TitledBody(const Call& call, const Session& session) {
    Json body = ParseBody(call.body);
    // This refers into `body`, which has to stay unchanged until the comparison is done.
    const std::string& titleId = RequiredString(body, wire::field::kTitleId);
    CheckTitleId(titleId);
    if (titleId != session.titleId)
        throw ApiError(403, wire::code::kWrongTitle, "the session ticket belongs to another title");
    return body;
}

LeaderboardCache::Answer Operations::KeptAnswer(const Call& call) {
    if (call.path != wire::path::kLeaderboard) return nullptr;
    try {
        const std::optional<Session> session =
            sessions_.Find(Sha256(TicketOf(call.authorization)), clockMs_());
        // A session missing from the cache isn't looked up in the store here, since that could
        // wait; Answer() does it and keeps the session for later calls.
        if (!session) return nullptr;
        const std::string key = ReadOfBoard(TitledBody(call, *session), *session).key;
        // The key says which read is wanted, the version which state of the data the answer must
        // belong to. If the store can't give a version without waiting, the kept answer isn't
        // used.
        const std::optional<std::uint64_t> version = store_.DataVersionWithoutWaiting();
        return version ? leaderboards_.Find(key, *version) : nullptr;
    } catch (const std::exception&) {
        // A call that breaks a rule is answered by Answer(), with the error it names.
        return nullptr;
    }
}

// Logins are matched first because they need no ticket; a path in neither table becomes a 404
// without its body being parsed.
std::string Operations::Dispatch(const Call& call) {
    static const std::pair<std::string_view, LoginOperation> kLogins[] = {
        {wire::path::kCustomIdLogin, &Operations::LoginWithCustomId},
        {wire::path::kDeviceLogin, &Operations::LoginWithDevice},
        {wire::path::kGameServiceLogin, &Operations::LoginWithGameService},
    };
    static const std::pair<std::string_view, PlayerOperation> kPlayerOperations[] = {
        {wire::path::kDisplayName, &Operations::SetDisplayName},
        {wire::path::kUserDataUpdate, &Operations::UpdateUserData},
        {wire::path::kUserDataGet, &Operations::GetUserData},
        {wire::path::kStatisticsUpdate, &Operations::UpdateStatistics},
        {wire::path::kLeaderboard, &Operations::GetLeaderboard},
    };
    for (const auto& [path, operation] : kLogins)
        if (path == call.path) return (this->*operation)(ParseBody(call.body), call.address);
    for (const auto& [path, operation] : kPlayerOperations) {
        if (path != call.path) continue;
        // The ticket first: a caller without one learns nothing about its body.
        const Session session = Authenticate(call.authorization);
        // TitledBody has compared the body's title with the session's before the operation runs,
        // so operations can rely on session.titleId.
        return (this->*operation)(TitledBody(call, session), session);
    }
    throw ApiError(404, wire::code::kNotFound, "no such operation");
}

}  // namespace backend
