/*
 * Tells PostgreSQL URLs from file names and masks passwords in text that is to be shown. Passwords
 * yields positions in the URL: ShownLocation overwrites those very places, while WithoutPassword
 * takes the characters found there and searches another text for them.
 */
#include "server/stores/database_url.h"

#include <vector>

namespace backend {

namespace {

constexpr std::string_view kHidden = "***";

// A place in the URL, as offset and length; the characters themselves stay in the URL.
struct Password {
    size_t at = 0;
    size_t size = 0;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text. "a%40b" becomes "a@b", while a '%' without two hex
        // digits after it, as in "50%", is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

// Where the passwords stand in a URL, read as the client library reads it: the user part ends
// at the first '@' before any '/', and the password is what follows its first ':'.
std::vector<Password> Passwords(std::string_view url) {
    std::vector<Password> found;
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return found;
    const size_t start = scheme + 3;
    const size_t at = url.find_first_of("@/", start);
    if (at != std::string_view::npos && url[at] == '@') {
        const size_t colon = url.find(':', start);
        if (colon < at) found.push_back({colon + 1, at - colon - 1});
    }
    const size_t query = url.find('?', start);
    if (query == std::string_view::npos) return found;
    size_t parameter = query + 1;
    while (parameter < url.size()) {
        size_t end = url.find('&', parameter);
        if (end == std::string_view::npos) end = url.size();
        const std::string_view pair = url.substr(parameter, end - parameter);
        if (pair.starts_with("password=")) {
            // The sizeof of the literal counts its closing null, hence the minus one.
            const size_t value = parameter + sizeof "password=" - 1;
            found.push_back({value, end - value});
        }
        parameter = end + 1;
    }
    return found;
}

void ReplaceAll(std::string& text, std::string_view secret) {
    // An empty text is found at every position, so the loop below would insert masks without end.
    if (secret.empty()) return;
    for (size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + kHidden.size()))
        text.replace(at, secret.size(), kHidden);
}

}  // namespace

bool IsPostgresUrl(std::string_view location) {
    return location.starts_with("postgres://") || location.starts_with("postgresql://");
}

std::string ShownLocation(std::string_view location) {
    if (!IsPostgresUrl(location)) return std::string(location);
    std::string shown(location);
    const std::vector<Password> passwords = Passwords(location);
    // From the back, so the places before stay where they were.
    for (auto password = passwords.rbegin(); password != passwords.rend(); ++password)
        shown.replace(password->at, password->size, kHidden);
    return shown;
}

std::string WithoutPassword(std::string message, std::string_view url) {
    for (const Password& password : Passwords(url)) {
        const std::string_view written = url.substr(password.at, password.size);
        ReplaceAll(message, written);
        ReplaceAll(message, PercentDecoded(written));
    }
    return message;
}

}  // namespace backend
