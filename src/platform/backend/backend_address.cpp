/*
 * Turns the text of a server address into a host and a port, and back into text. Parsing strips
 * the scheme and one trailing slash, splits the rest at the first colon, then checks the port
 * before the host. Each refusal writes its own reason to `error`; a success leaves `error` as it
 * was.
 */
#include "platform/backend/backend_address.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

bool HostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

}  // namespace

std::string BackendAddress::Url() const {
    return "http://" + host + ":" + std::to_string(port);
}

std::optional<BackendAddress> ParseBackendUrl(std::string_view url, std::string& error) {
    constexpr std::string_view kScheme = "http://";
    if (!url.starts_with(kScheme)) {
        error = url.starts_with("https://") ? "the game backend is reached over plain http:// only"
                                            : "a game backend address is http://host:port";
        return std::nullopt;
    }
    std::string_view rest = url.substr(kScheme.size());
    if (rest.ends_with('/')) rest.remove_suffix(1);
    BackendAddress address;
    std::string_view host = rest;
    if (size_t colon = rest.find(':'); colon != std::string_view::npos) {
        host = rest.substr(0, colon);
        std::string_view port = rest.substr(colon + 1);
        int value = 0;
        auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first character it cannot use, so "80x" gives 80 and only the
        // end check refuses it; "70000" parses whole and falls to the range check.
        if (port.empty() || failure != std::errc() || end != port.data() + port.size() ||
            value < 1 || value > 65535) {
            error = "the port of a game backend address is a number from 1 to 65535";
            return std::nullopt;
        }
        address.port = value;
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), HostCharacter)) {
        error = "a game backend address is http://host:port, with a host name or IPv4 address";
        return std::nullopt;
    }
    address.host = std::string(host);
    return address;
}

}  // namespace engine
