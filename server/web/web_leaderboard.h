#pragma once

#include <string>
#include <string_view>

#include "server/leaderboard_cache.h"
#include "server/operations.h"
#include "server/stores/store.h"

namespace backend {

// The leaderboard the web page shows: the top 100 of one title's "TotalScore", read by anyone
// without a ticket, and only read. A title is known once an account has logged in to it; the
// page's own title is known from the start, so a fresh server shows an empty board.
class WebLeaderboard {
  public:
    static constexpr const char* kStatistic = "TotalScore";

    WebLeaderboard(Store& store, std::string pageTitleId);

    // The title `/` shows.
    const std::string& PageTitleId() const { return pageTitleId_; }
    // The board of `titleId` as JSON: 200 with the entries, 400 InvalidTitleId, 404
    // TitleNotFound, 500 only when the store fails. Never throws. Any thread.
    Reply Read(const std::string& titleId);
    // The body Read() would give with 200, when it is kept and the store tells at once that
    // nothing has changed since; null otherwise. Never waits on the store. Any thread.
    LeaderboardCache::Answer KeptRead(const std::string& titleId);
    // Whether `titleId` has a page: 200, 400 for an id that cannot be one, 404 for an unknown
    // title, 500 when the store fails. Never throws. Any thread.
    Reply CheckPage(const std::string& titleId);

  private:
    void CheckKnown(const std::string& titleId);

    Store& store_;
    const std::string pageTitleId_;
    LeaderboardCache answers_{256};
};

}  // namespace backend
