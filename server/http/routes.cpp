/*
 * Picks who answers a request, testing for the web game, then an operation, then the web routes.
 * AnswerFromMemory() returns nullopt to hand the request on, while Answer() can do the full work
 * and ends in a 404. Both must test in the same order, or one request could get different answers
 * from the two.
 */
#include "server/http/routes.h"

#include <string_view>

#include "protocol/backend_wire.h"
#include "server/operations.h"
#include "server/web/web_game_routes.h"
#include "server/web/web_leaderboard.h"
#include "server/web/web_routes.h"

namespace backend {

Routes::Routes(Operations& operations, WebLeaderboard& board, const WebGameFiles* game)
    : operations_(operations), board_(board), game_(game) {}

bool Routes::IsOperation(const HttpRequest& request) {
    constexpr std::string_view kOperations = wire::path::kOperations;
    // The size test is strict, so the bare prefix with no name after it is no operation.
    return request.method == "POST" && request.path.size() > kOperations.size() &&
           request.path.starts_with(kOperations);
}

std::optional<HttpAnswer> Routes::AnswerFromMemory(const HttpRequest& request) const {
    if (IsWebGamePath(request.path)) return AnswerWebGameRoute(request, game_);
    if (!IsOperation(request)) return AnswerWebRouteFromMemory(request, board_);
    LeaderboardCache::Answer kept = operations_.KeptAnswer(
        {request.path, request.body, request.authorization, request.address});
    if (!kept) return std::nullopt;
    HttpAnswer answer;
    // Only the pointer moves here; the kept text itself is not copied.
    answer.sharedBody = std::move(kept);
    return answer;
}

HttpAnswer Routes::Answer(const HttpRequest& request) const {
    if (IsWebGamePath(request.path)) return AnswerWebGameRoute(request, game_);
    if (IsOperation(request)) {
        const Reply reply = operations_.Answer(
            {request.path, request.body, request.authorization, request.address});
        HttpAnswer answer;
        answer.status = reply.status;
        answer.body = reply.body;
        answer.fault = reply.fault;
        // Without a positive wait there is nothing to advise, so the header is left out.
        if (reply.retryAfterSeconds > 0)
            answer.headers.emplace_back(wire::header::kRetryAfter,
                                        std::to_string(reply.retryAfterSeconds));
        return answer;
    }
    if (std::optional<HttpAnswer> web = AnswerWebRoute(request, board_)) return std::move(*web);
    return ErrorAnswer(404, wire::code::kNotFound, "no such operation");
}

}  // namespace backend
