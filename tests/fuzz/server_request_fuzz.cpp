// Fuzz target: the backend server's request handlers, in-process, over a store in a SQLite
// file of its own (in /dev/shm where there is one, so syncs cost little).
//
// An input is "PATH\nAUTHORIZATION\nBODY"; an authorization of "@" stands for a valid ticket
// of a player logged in at start, so the player operations are reached beyond the ticket.
// Checks on every input: the answer is one of the protocol's statuses and never a 500 (the
// store does not fail here, so a 500 is a fault of ours); its body is a JSON object that is
// an error exactly when the status is not 200; and a refused call, or a read, writes nothing.

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/login_limiter.h"
#include "server/operations.h"
#include "server/sqlite_store.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kTitle = "FuzzTitle";

void Check(bool condition, const backend::Reply& reply) {
    if (condition) return;
    std::fprintf(stderr, "answer %d: %s (%s)\n", reply.status, reply.body.c_str(),
                 reply.fault.c_str());
    std::abort();
}

fs::path StoreFile() {
    const fs::path dir =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return dir / ("orbit-server-fuzz-" + std::to_string(getpid()) + ".db");
}

struct Server {
    fs::path file = StoreFile();
    std::unique_ptr<backend::SqliteStore> store;
    std::unique_ptr<backend::LoginLimiter> limiter;
    std::unique_ptr<backend::Operations> operations;
    std::string ticket;

    Server() {
        RemoveFiles();
        store = std::make_unique<backend::SqliteStore>(file.string());
        // Every login may go ahead: real limits would soon refuse every fuzzed login.
        limiter = std::make_unique<backend::LoginLimiter>(*store, std::numeric_limits<int>::max(),
                                                          std::numeric_limits<int>::max(),
                                                          std::chrono::minutes(1));
        operations = std::make_unique<backend::Operations>(*store, *limiter, std::chrono::hours(1));
        const std::string login =
            Json{{"titleId", kTitle}, {"customId", "fuzz-player"}, {"createAccount", true}}.dump();
        const backend::Reply reply =
            operations->Answer({"/v1/login/custom-id", login, {}, "127.0.0.1"});
        Check(reply.status == 200, reply);
        ticket = "Bearer " + Json::parse(reply.body)["sessionTicket"].get<std::string>();
    }
    ~Server() {
        operations.reset();
        limiter.reset();
        store.reset();
        RemoveFiles();
    }
    void RemoveFiles() {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove(fs::path(file.string() + suffix), ignored);
    }
};

// The next line of `rest` (without its newline); the rest after it.
std::string_view TakeLine(std::string_view& rest) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

bool KnownStatus(int status) {
    for (int known : {200, 400, 401, 403, 404, 413, 429})
        if (status == known) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server server;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view path = TakeLine(rest);
    std::string_view authorization = TakeLine(rest);
    if (authorization == "@") authorization = server.ticket;
    const std::string body(rest);

    const std::optional<std::uint64_t> before = server.store->DataVersion();
    const backend::Reply reply =
        server.operations->Answer({path, body, authorization, "127.0.0.1"});
    Check(KnownStatus(reply.status), reply);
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
