// What both request fuzz targets answer from: the server's operations over a SQLite file of
// their own (in /dev/shm where there is one, so syncs cost little), with a player logged in
// at start whose ticket stands in for "@" in an input.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server/login_limiter.h"
#include "server/operations.h"
#include "server/stores/sqlite_store.h"

namespace fuzzserver {

inline constexpr const char* kTitle = "FuzzTitle";

// Ends the run with the answer when `condition` does not hold.
inline void Check(bool condition, int status, const std::string& body, const std::string& fault) {
    if (condition) return;
    std::fprintf(stderr, "answer %d: %s (%s)\n", status, body.c_str(), fault.c_str());
    std::abort();
}

// The statuses the protocol's operations answer what a client sends; a 5xx would be a fault
// of ours, since the store does not fail here.
inline bool KnownStatus(int status) {
    for (int known : {200, 400, 401, 403, 404, 413, 429})
        if (status == known) return true;
    return false;
}

struct Server {
    std::filesystem::path file = StoreFile();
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
        const std::string login = nlohmann::json{
            {"titleId", kTitle},
            {"customId", "fuzz-player"},
            {"createAccount", true}}.dump();
        const backend::Reply reply =
            operations->Answer({"/v1/login/custom-id", login, {}, "127.0.0.1"});
        Check(reply.status == 200, reply.status, reply.body, reply.fault);
        ticket = nlohmann::json::parse(reply.body)["sessionTicket"].get<std::string>();
    }
    ~Server() {
        operations.reset();
        limiter.reset();
        store.reset();
        RemoveFiles();
    }
    static std::filesystem::path StoreFile() {
        namespace fs = std::filesystem;
        const fs::path dir =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return dir / ("orbit-server-fuzz-" + std::to_string(getpid()) + ".db");
    }
    void RemoveFiles() {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(std::filesystem::path(file.string() + suffix), ignored);
    }
};

}  // namespace fuzzserver
