/*
 * Decodes percent escapes and looks up query parameters. QueryValue() cuts the query at '&' and
 * '=' first and decodes each piece afterwards, so an escaped %26 or %3D stays part of its name or
 * value.
 */
#include "server/http/url_text.h"

namespace backend {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string PercentDecoded(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie inside the text: a trailing "%4" is copied as it stands.
        if (c == '%' && i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // For "%41" this is 4 * 16 + 1 = 65, 'A'. A decoded %2B skips the plus rule below
                // and stays '+'.
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += (plusIsSpace && c == '+') ? ' ' : c;
    }
    return decoded;
}

std::optional<std::string> QueryValue(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        const size_t equals = pair.find('=');
        // With no '=', substr takes the whole pair as the name, and a match gives an empty value,
        // not nullopt.
        if (PercentDecoded(pair.substr(0, equals), true) == name)
            return equals == std::string_view::npos ? std::string()
                                                    : PercentDecoded(pair.substr(equals + 1), true);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    }
    return std::nullopt;
}

}  // namespace backend
