// Fuzz target: the server's HTTP reading, from raw bytes to the answer, as a connection does
// it: the same parser, caps, refusals and routes, over the store of server_request_store.h,
// with the bytes served from memory instead of a socket.
//
// An input's first byte sets how many bytes each read takes (1 to 256), so that requests are
// split at every place a network could split them; the rest is what one connection sends,
// any number of requests one after another. "Bearer @" stands for a valid ticket.
// Checks on every request: never a 5xx (nothing here fails but our own code); every status
// one the protocol knows; a refusal while reading is a 4xx and ends the connection; a JSON
// answer is an object that is an error exactly when the status is not 200; an answer given
// from memory alone is the one the routes gave, to the byte.
#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/http_request_reading.h"
#include "server/http/routes.h"
#include "server/web/web_leaderboard.h"
#include "tests/fuzz/server_request_store.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Json = nlohmann::json;

// A connection's bytes, `step` at a time; the end of them is the peer's close.
class MemoryStream {
  public:
    MemoryStream(std::string_view bytes, size_t step) : rest_(bytes), step_(step) {}

    template <class Buffers>
    size_t read_some(const Buffers& buffers, beast::error_code& error) {
        error = {};
        if (rest_.empty()) {
            error = asio::error::eof;
            return 0;
        }
        const size_t copied =
            asio::buffer_copy(buffers, asio::buffer(rest_.data(), std::min(step_, rest_.size())));
        rest_.remove_prefix(copied);
        return copied;
    }
    template <class Buffers>
    size_t read_some(const Buffers& buffers) {
        beast::error_code error;
        const size_t copied = read_some(buffers, error);
        if (error) throw beast::system_error(error);
        return copied;
    }

  private:
    std::string_view rest_;
    const size_t step_;
};

struct Fixture {
    fuzzserver::Server server;
    backend::WebLeaderboard web{*server.store, fuzzserver::kTitle};
    backend::Routes routes{*server.operations, web};
};

bool KnownStatus(int status) {
    // Besides the operations' (and the web page's, the same): a method the web game does not
    // take, a POST that is not JSON, and what reading a request refuses beyond them.
    for (int known : {405, 415, 431}) {
        if (status == known) return true;
    }
    return fuzzserver::KnownStatus(status);
}

void CheckAnswer(const backend::HttpAnswer& answer) {
    const auto check = [&](bool condition) {
        fuzzserver::Check(condition, answer.status, answer.body, answer.fault);
    };
    check(answer.status < 500);
    check(KnownStatus(answer.status));
    if (answer.contentType != "application/json") return;
    const Json body = Json::parse(answer.body, nullptr, false);
    check(body.is_object());
    check(body.contains("error") == (answer.status != 200));
}

std::string_view BodyOf(const backend::HttpAnswer& answer) {
    return answer.sharedBody ? std::string_view(*answer.sharedBody) : answer.body;
}

void CheckSameAnswer(const backend::HttpAnswer& kept, const backend::HttpAnswer& answer) {
    fuzzserver::Check(kept.status == answer.status && kept.contentType == answer.contentType &&
                          kept.headers == answer.headers && BodyOf(kept) == BodyOf(answer),
                      kept.status, std::string(BodyOf(kept)),
                      "from memory: not the routes' answer");
}

void CheckRefusal(const backend::ReadRefusal& refusal) {
    fuzzserver::Check(refusal.status >= 400 && refusal.status < 500 && KnownStatus(refusal.status),
                      refusal.status, refusal.code, refusal.message);
}

std::string WithTicket(std::string_view bytes, const std::string& ticket) {
    constexpr std::string_view kStandIn = "Bearer @";
    std::string out;
    for (size_t at; (at = bytes.find(kStandIn)) != std::string_view::npos;) {
        out.append(bytes.substr(0, at)).append("Bearer ").append(ticket);
        bytes.remove_prefix(at + kStandIn.size());
    }
    return out.append(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    if (size == 0) return 0;
    const std::string bytes = WithTicket(
        std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), fixture.server.ticket);
    MemoryStream stream(bytes, 1 + static_cast<size_t>(data[0]));
    const backend::HttpLimits limits;
    beast::flat_buffer buffer(backend::ReadBufferBytes(limits));
    for (;;) {
        backend::RequestParser parser;
        backend::HoldToLimits(parser, limits);
        beast::error_code error;
        http::read_header(stream, buffer, parser, error);
        if (!error) {
            if (const auto refusal = backend::HeaderRefusal(parser, limits)) {
                CheckRefusal(*refusal);
                return 0;
            }
            if (!parser.is_done()) http::read(stream, buffer, parser, error);
        }
        if (error) {
            if (const auto refusal = backend::FailedReadRefusal(error)) CheckRefusal(*refusal);
            return 0;
        }
        const bool keepAlive = parser.get().keep_alive();
        const backend::HttpRequest request = backend::TakeRequest(parser, "127.0.0.1");
        std::optional<backend::HttpAnswer> answer = backend::AnswerBeforeWork(request);
        if (!answer) {
            answer = fixture.routes.Answer(request);
            if (const auto kept = fixture.routes.AnswerFromMemory(request))
                CheckSameAnswer(*kept, *answer);
        }
        CheckAnswer(*answer);
        if (!keepAlive) return 0;
    }
}
