/*
 * Answers one leaderboard read. ReadOfBoard() checks the request and builds the cache key, then
 * GetLeaderboard() looks for a kept answer under the store's current version. On a miss it reads
 * the rows, builds the JSON text and keeps it under the version seen before the read.
 */
#include "protocol/backend_wire.h"
#include "server/api_error.h"
#include "server/operations.h"
#include "server/validation.h"

namespace backend {

Operations::BoardRead Operations::ReadOfBoard(const Json& body, const Session& session) {
    const std::string& statistic = RequiredString(body, wire::field::kStatistic);
    CheckStatisticName(statistic);
    const std::optional<std::int64_t> start = RequiredInteger(body, wire::field::kStartPosition);
    const std::optional<std::int64_t> count = RequiredInteger(body, wire::field::kMaxResults);
    // Both numbers have been read by now, so a missing or mistyped field is reported ahead of any
    // bad range. An empty optional fails here too.
    if (!start || *start < 0)
        throw ApiError(400, wire::code::kInvalidRange,
                       "the start position is a whole number from 0");
    if (!count || *count < 1 || *count > kMaxLeaderboardResults)
        throw ApiError(400, wire::code::kInvalidRange, "at most 1 to 100 results a request");
    // The count fits an int after the check above. The line breaks keep the key's parts apart:
    // without them, start 1 with count 11 and start 11 with count 1 would both end in "111".
    return {statistic, *start, static_cast<int>(*count),
            session.titleId + '\n' + statistic + '\n' + std::to_string(*start) + '\n' +
                std::to_string(*count)};
}

std::string Operations::GetLeaderboard(const Json& body, const Session& session) {
    const BoardRead read = ReadOfBoard(body, session);
    // Read before the board, so a write that commits meanwhile makes the kept answer stale.
    const std::optional<std::uint64_t> version = store_.DataVersion();
    // With no version from the store, the cache is neither searched here nor filled below, since
    // nothing could tell when an answer went stale.
    if (version) {
        if (LeaderboardCache::Answer kept = leaderboards_.Find(read.key, *version)) return *kept;
    }

    Json entries = Json::array();
    // Positions are numbered from the requested start, not from the rows: a start of 20 gives 20,
    // 21, 22.
    std::int64_t position = read.start;
    for (const LeaderboardRow& row :
         store_.GetLeaderboard(session.titleId, read.statistic, read.start, read.count)) {
        entries.push_back({{wire::field::kPosition, position++},
                           {wire::field::kPlayerId, row.playerId},
                           {wire::field::kDisplayName, row.displayName},
                           {wire::field::kValue, row.value},
                           {wire::field::kOrigination, row.origination}});
    }
    std::string answer = Dump({{wire::field::kEntries, std::move(entries)}});
    // The cache gets its own copy of the text, as the caller is handed `answer` itself.
    if (version)
        leaderboards_.Keep(read.key, *version, std::make_shared<const std::string>(answer));
    return answer;
}

}  // namespace backend
