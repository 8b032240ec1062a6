// Fuzz target: the backend server's request handlers, in-process, over a store of its own
// (server_request_store.h).
//
// An input is "PATH\nAUTHORIZATION\nBODY"; an authorization of "@" stands for a valid ticket
// of a player logged in at start, so the player operations are reached beyond the ticket.
// Checks on every input: the answer is one of the protocol's statuses and never a 500 (the
// store does not fail here, so a 500 is a fault of ours); its body is a JSON object that is
// an error exactly when the status is not 200; and a refused call, or a read, writes nothing.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/server_request_store.h"

namespace {

using Json = nlohmann::json;
using fuzzserver::KnownStatus;

void Check(bool condition, const backend::Reply& reply) {
    fuzzserver::Check(condition, reply.status, reply.body, reply.fault);
}

// The next line of `rest` (without its newline); the rest after it.
std::string_view TakeLine(std::string_view& rest) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzserver::Server server;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view path = TakeLine(rest);
    std::string_view authorization = TakeLine(rest);
    const std::string bearer = "Bearer " + server.ticket;
    if (authorization == "@") authorization = bearer;
    const std::string body(rest);

    const std::optional<std::uint64_t> before = server.store->DataVersion();
    const backend::Call call{path, body, authorization, "127.0.0.1"};
    const backend::Reply reply = server.operations->Answer(call);
    Check(KnownStatus(reply.status), reply);
    if (const auto kept = server.operations->KeptAnswer(call))
        Check(reply.status == 200 && *kept == reply.body, reply);
    const bool reads = path == "/v1/player/data/get" || path == "/v1/leaderboard/get";
    // A login with valid fields is counted against the limits in the store, also when it is
    // then refused: only other refused calls must leave the store untouched.
    const bool login = path.starts_with("/v1/login/");
    if ((reply.status != 200 && !login) || reads)
        Check(server.store->DataVersion() == before, reply);
    const Json answer = Json::parse(reply.body, nullptr, false);
    Check(answer.is_object(), reply);
    Check(answer.contains("error") == (reply.status != 200), reply);
    if (reply.status != 200) Check(answer["error"]["code"].is_string(), reply);
    return 0;
}
