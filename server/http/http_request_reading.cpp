/*
 * Turns what the parser read, or how the read failed, into a request for the routes or a refusal
 * to send back, without touching a socket. HttpConnection calls HoldToLimits() on a fresh parser,
 * then HeaderRefusal() once the header is in, and TakeRequest() and AnswerBeforeWork() once the
 * message is whole. A failed read goes to TimeoutRefusal() or FailedReadRefusal() instead.
 */
#include "server/http/http_request_reading.h"

#include <boost/asio/error.hpp>
#include <boost/beast/http/error.hpp>
#include <cctype>
#include <iterator>

#include "protocol/backend_wire.h"
#include "server/http/url_text.h"
#include "server/validation.h"
#include "server/web/web_game_routes.h"

namespace backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// These errors leave nobody to answer. A read cancelled by its deadline also ends in
// operation_aborted, so HttpConnection::Fail() must check for the timeout first.
bool PeerGone(beast::error_code error) {
    return error == http::error::end_of_stream || error == http::error::partial_message ||
           error == asio::error::eof || error == asio::error::connection_reset ||
           error == asio::error::operation_aborted || error == asio::error::broken_pipe ||
           error == asio::error::bad_descriptor;
}

// A state-changing request carries JSON: a page of another site cannot send that to us
// without the browser asking first.
bool IsJson(std::string_view contentType) {
    // Parameters do not count: "application/json ; charset=utf-8" is cut at the semicolon and then
    // loses its trailing space.
    std::string_view type = contentType.substr(0, contentType.find(';'));
    constexpr std::string_view kJson = wire::header::kJson;
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    if (type.size() != kJson.size()) return false;
    // Only the sent type is lowered, so kJson itself has to be in lower case.
    for (size_t i = 0; i < kJson.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(type[i])) != kJson[i]) return false;
    return true;
}

// The text repeats the defaults of HttpLimits, so it has to change along with headerBytes or
// headerLines.
constexpr ReadRefusal kHeaderTooLarge{Refusal::HeaderTooLarge, 431, wire::code::kHeaderTooLarge,
                                      "the header is at most 16 KiB and 100 lines"};

}  // namespace

void HoldToLimits(RequestParser& parser, const HttpLimits& limits) {
    parser.header_limit(static_cast<std::uint32_t>(limits.headerBytes));
    parser.body_limit(kMaxBodyBytes);
}

size_t ReadBufferBytes(const HttpLimits& limits) {
    return limits.headerBytes + kMaxBodyBytes;
}

std::string RequestPath(std::string_view target) {
    // Cutting comes before decoding, so an encoded question mark stays in the path: "/a%3Fb?c=1"
    // gives "/a?b".
    return PercentDecoded(target.substr(0, target.find('?')), false);
}

std::optional<ReadRefusal> HeaderRefusal(const RequestParser& parser, const HttpLimits& limits) {
    const auto& header = parser.get();
    // This counts the fields without the request line: with a limit of 100, 100 fields pass and
    // 101 are refused.
    if (static_cast<size_t>(std::distance(header.begin(), header.end())) > limits.headerLines)
        return kHeaderTooLarge;
    return std::nullopt;
}

std::optional<ReadRefusal> FailedReadRefusal(beast::error_code error) {
    if (error == http::error::header_limit || error == http::error::buffer_overflow)
        return kHeaderTooLarge;
    if (error == http::error::body_limit)
        return ReadRefusal{Refusal::BodyTooLarge, 413, wire::code::kBodyTooLarge,
                           "bodies are at most 64 KiB"};
    // Limits are told apart before this and the peer's absence here, so whatever is left counts as
    // a malformed request.
    if (PeerGone(error)) return std::nullopt;
    return ReadRefusal{Refusal::Malformed, 400, wire::code::kMalformedRequest,
                       "the request is not HTTP this server reads"};
}

ReadRefusal TimeoutRefusal(bool inHeader) {
    if (inHeader)
        return {Refusal::SlowHeader, 408, wire::code::kRequestTimeout,
                "the request's header did not arrive in time"};
    return {Refusal::SlowBody, 408, wire::code::kRequestTimeout,
            "the request's body arrived too slowly"};
}

HttpRequest TakeRequest(RequestParser& parser, std::string_view address) {
    auto& message = parser.get();
    HttpRequest request;
    request.method = std::string(message.method_string());
    const std::string_view target = message.target();
    request.path = RequestPath(target);
    // A target without a question mark and one that ends in it both give an empty query.
    if (const size_t mark = target.find('?'); mark != std::string_view::npos)
        request.query = std::string(target.substr(mark + 1));
    request.authorization = std::string(message[wire::header::kAuthorization]);
    request.contentType = std::string(message[wire::header::kContentType]);
    request.acceptEncoding = std::string(message[http::field::accept_encoding]);
    request.ifNoneMatch = std::string(message[http::field::if_none_match]);
    request.address = std::string(address);
    request.body = std::move(message.body());
    return request;
}

std::optional<HttpAnswer> AnswerBeforeWork(const HttpRequest& request) {
    // A missing Content-Type is an empty string here, which IsJson() turns down by its length.
    if (request.method == "POST" && !IsWebGamePath(request.path) && !IsJson(request.contentType))
        return ErrorAnswer(415, wire::code::kUnsupportedMediaType,
                           "requests that change anything are application/json");
    return std::nullopt;
}

}  // namespace backend
