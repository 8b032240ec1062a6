#pragma once

#include <boost/beast/core/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/http_exchange.h"
#include "server/http/http_limits.h"
#include "server/http/request_log.h"

namespace backend {

// What reading a request decides, apart from the socket it comes from: the connections use
// it on their reads, and the request fuzzer on bytes in memory.
using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// A request refused while it was read: counted as `refusal`, answered `status` with the
// protocol's `code`; the connection closes after the answer.
struct ReadRefusal {
    Refusal refusal;
    int status;
    const char* code;
    const char* message;
};

// Holds a fresh parser to the header's and the body's caps.
void HoldToLimits(RequestParser& parser, const HttpLimits& limits);
// The most a connection's read buffer may hold: the whole header and a body's read; a
// pipelined request waits beyond it.
size_t ReadBufferBytes(const HttpLimits& limits);
// The target's path, percent-decoded, without its query: what the routes and the log see.
std::string RequestPath(std::string_view target);
// The rule a header read whole breaks beyond the parser's own caps (its lines), if any.
std::optional<ReadRefusal> HeaderRefusal(const RequestParser& parser, const HttpLimits& limits);
// The answer to a read that failed with `error`; nullopt when the peer went away, which is
// closed without one.
std::optional<ReadRefusal> FailedReadRefusal(boost::beast::error_code error);
// The answer to a header (or a body) that missed its deadline.
ReadRefusal TimeoutRefusal(bool inHeader);
// The request the routes see, from a parser whose message is whole; its body is moved out.
HttpRequest TakeRequest(RequestParser& parser, std::string_view address);
// The answer a request gets before any worker sees it (a POST that is not JSON, except to the
// web game, which refuses every POST itself), if any.
std::optional<HttpAnswer> AnswerBeforeWork(const HttpRequest& request);

}  // namespace backend
