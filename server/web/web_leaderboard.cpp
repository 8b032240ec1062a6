/*
 * Builds the public leaderboard JSON for a title and keeps each finished answer under the store's
 * data version. Read looks for a kept answer first and goes to the store's board only on a miss,
 * while KeptRead uses the same cache but gives up rather than wait. AnswerOf wraps the work of
 * Read and CheckPage, so an ApiError thrown inside becomes a Reply.
 */
#include "server/web/web_leaderboard.h"

#include "protocol/backend_wire.h"
#include "server/api_error.h"
#include "server/validation.h"

namespace backend {

WebLeaderboard::WebLeaderboard(Store& store, std::string pageTitleId)
    : store_(store), pageTitleId_(std::move(pageTitleId)) {}

// The id's form is checked first, so a malformed one never reaches the store. The page's own title
// skips the account lookup, but not the form check.
void WebLeaderboard::CheckKnown(const std::string& titleId) {
    CheckTitleId(titleId);
    if (titleId != pageTitleId_ && !store_.TitleHasAccounts(titleId))
        throw ApiError(404, wire::code::kTitleNotFound, "no game has used this title id");
}

Reply WebLeaderboard::CheckPage(const std::string& titleId) {
    return AnswerOf([&] {
        CheckKnown(titleId);
        return std::string();
    });
}

LeaderboardCache::Answer WebLeaderboard::KeptRead(const std::string& titleId) {
    const std::optional<std::uint64_t> version = store_.DataVersionWithoutWaiting();
    // No title check is needed here: Read keeps an answer only after CheckKnown has passed.
    return version ? answers_.Find(titleId, *version) : nullptr;
}

Reply WebLeaderboard::Read(const std::string& titleId) {
    return AnswerOf([&] {
        // Read before the board, so a write that commits meanwhile makes the kept answer stale.
        const std::optional<std::uint64_t> version = store_.DataVersion();
        if (version) {
            if (LeaderboardCache::Answer kept = answers_.Find(titleId, *version)) return *kept;
        }
        CheckKnown(titleId);
        Json entries = Json::array();
        // Ranks count rows from 1 in the store's order, so equal scores still get different ranks.
        int rank = 1;
        for (const LeaderboardRow& row :
             store_.GetLeaderboard(titleId, kStatistic, 0, kMaxLeaderboardResults)) {
            // Player ids stay out of a public answer: the page needs none.
            entries.push_back({{wire::field::kRank, rank++},
                               {wire::field::kDisplayName, row.displayName},
                               {wire::field::kScore, row.value}});
        }
        std::string answer = Dump({{wire::field::kTitleId, titleId},
                                   {wire::field::kStatistic, kStatistic},
                                   {wire::field::kEntries, std::move(entries)}});
        // Without a version there is nothing to judge staleness by, so the answer is not kept.
        // Errors throw before this line and are never kept either.
        if (version) answers_.Keep(titleId, *version, std::make_shared<const std::string>(answer));
        return answer;
    });
}

}  // namespace backend
