#pragma once

#include <optional>

#include "server/http/http_exchange.h"

namespace backend {

class Operations;
class WebGameFiles;
class WebLeaderboard;

// Which part of the server answers a request: the protocol's operations (`POST /v1/...`),
// the web page and its read, the web game under `/play`, or 404 for anything else.
class Routes {
  public:
    // `game` null: no web game is served, and `/play` says how to build one.
    Routes(Operations& operations, WebLeaderboard& board, const WebGameFiles* game = nullptr);

    // The answer to one request, acting on the store as the operation says. Never throws.
    // Any thread; it may wait on the store, so never on a thread that serves connections.
    HttpAnswer Answer(const HttpRequest& request) const;

    // The answer to a request that memory alone can give (a kept leaderboard read, the web
    // page and its files, the web game), the same Answer() would give; nullopt for every other
    // request. Never waits, never throws: fit for a thread that serves connections.
    std::optional<HttpAnswer> AnswerFromMemory(const HttpRequest& request) const;

  private:
    // Whether the request is one of the operations (`POST /v1/...`).
    static bool IsOperation(const HttpRequest& request);

    Operations& operations_;
    WebLeaderboard& board_;
    const WebGameFiles* game_;
};

}  // namespace backend
