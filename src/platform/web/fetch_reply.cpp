/*
 * Turns the way a fetch ended into the reply the backend client reads: an answered fetch passes on
 * its status and body, while the other endings leave both at their defaults and set a failure
 * text.
 */
#include "platform/web/fetch_reply.h"

#include <utility>

namespace engine {

HttpReply FetchReply(std::uint64_t id, FetchEnd end, int status, std::string body,
                     const HttpTransportSettings& settings) {
    HttpReply reply;
    reply.id = id;
    switch (end) {
        case FetchEnd::Answered:
            reply.status = status;
            reply.body = std::move(body);
            break;
        case FetchEnd::TimedOut:
            reply.failure = NoWholeAnswerFailure(settings);
            break;
        case FetchEnd::Unreachable:
            reply.failure = kCannotConnectFailure;
            break;
        // Also marked as a bad answer, since the server did respond, only with too much.
        case FetchEnd::TooLarge:
            reply.badAnswer = true;
            reply.failure = AnswerTooLargeFailure(settings);
            break;
    }
    return reply;
}

}  // namespace engine
