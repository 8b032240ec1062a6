#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where a game-backend server listens: plain HTTP at a host and port.
struct BackendAddress {
    std::string host;
    int port = 80;
    // "http://host:port", as a person writes it.
    std::string Url() const;
};

// Reads "http://host:port" (a trailing "/" allowed; without a port, 80). Nullopt, with the
// reason in `error`, for anything else.
std::optional<BackendAddress> ParseBackendUrl(std::string_view url, std::string& error);

}  // namespace engine
