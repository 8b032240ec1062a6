#pragma once

#include <optional>

#include "server/http/http_exchange.h"

namespace backend {

class WebLeaderboard;

// The leaderboard's web page: `/` (the page's own title), `/title/<id>`, its files under
// `/web/` and its public read `GET /v1/web/leaderboard?titleId=`. Every answer carries a
// strict Content-Security-Policy. Nullopt for a request that is none of these (a method other
// than GET or HEAD, or another path). Never throws. Any thread.
std::optional<HttpAnswer> AnswerWebRoute(const HttpRequest& request, WebLeaderboard& board);
// The same answer, for a request of these that memory alone answers (the page, its files, a
// kept board read); nullopt for every other request. Never waits on the store.
std::optional<HttpAnswer> AnswerWebRouteFromMemory(const HttpRequest& request,
                                                   WebLeaderboard& board);

}  // namespace backend
