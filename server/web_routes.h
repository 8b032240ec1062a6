#pragma once

#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace backend {

class WebLeaderboard;

// Serves the leaderboard's web page: `/` (the page's own title), `/title/<id>`, its files
// under `/web/` and its public read `GET /v1/web/leaderboard?titleId=`. Every answer carries
// a strict Content-Security-Policy. `noteFault` receives the reason of a 500, for the log.
void AddWebRoutes(httplib::Server& http, WebLeaderboard& board,
                  std::function<void(const std::string& fault)> noteFault);

}  // namespace backend
