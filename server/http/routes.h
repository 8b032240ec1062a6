#pragma once

#include <optional>

#include "server/http/http_exchange.h"

namespace backend {

class Operations;
class WebLeaderboard;

// Which part of the server answers a request: the protocol's operations (`POST /v1/...`),
// the web page and its read, or 404 for anything else.
class Routes {
  public:
    Routes(Operations& operations, WebLeaderboard& board);

    // The answer to one request, acting on the store as the operation says. Never throws.
    // Any thread; it may wait on the store, so never on a thread that serves connections.
    HttpAnswer Answer(const HttpRequest& request) const;

    // The answer to a request that memory alone can give (a kept leaderboard read, the web
    // page and its files), the same Answer() would give; nullopt for every other request. Never
    // waits, never throws: fit for a thread that serves connections.
    std::optional<HttpAnswer> AnswerFromMemory(const HttpRequest& request) const;

  private:
    // Whether the request is one of the operations (`POST /v1/...`).
    static bool IsOperation(const HttpRequest& request);

    Operations& operations_;
    WebLeaderboard& board_;
};

}  // namespace backend
