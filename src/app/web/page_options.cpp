/*
 * Turns a URL query into command-line arguments. The query is cut at each "&" and each piece at
 * its first "=", and only then are key and value decoded, so an escaped "&" or "=" stays part of
 * its text. Known keys with a value become two arguments; the rest are reported in `ignored`.
 */
#include "app/web/page_options.h"

#include <algorithm>
#include <array>

#include "app/runner/printable_text.h"

namespace app {

namespace {

constexpr std::array<std::string_view, 9> kPageOptions = {
    "quality",     "scene",    "mode",
    "level",       "ads-fill", "ads-latency",
    "ads-outcome", "ads-seed", "ads-interstitial-cap"};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A query component as the browser sends it: "+" for a space, "%41" for a byte; a "%" not
// followed by two hex digits stays as it is.
std::string Decoded(std::string_view part) {
    std::string out;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '+') {
            out += ' ';
        } else if (part[i] == '%' && i + 2 < part.size() && HexValue(part[i + 1]) >= 0 &&
                   HexValue(part[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the byte "A"; a character of several bytes comes
            // together one escape at a time.
            out += char(HexValue(part[i + 1]) * 16 + HexValue(part[i + 2]));
            i += 2;
        } else {
            out += part[i];
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> PageArguments(std::string_view query, std::vector<std::string>& ignored) {
    if (query.starts_with('?')) query.remove_prefix(1);
    std::vector<std::string> args;
    while (!query.empty()) {
        size_t end = std::min(query.find('&'), query.size());
        std::string_view pair = query.substr(0, end);
        // Skips the "&" as well; the last pair has none, so the cut is held to what is left.
        query.remove_prefix(std::min(end + 1, query.size()));
        if (pair.empty()) continue;
        size_t equals = pair.find('=');
        std::string key = Decoded(pair.substr(0, equals));
        bool known = std::find(kPageOptions.begin(), kPageOptions.end(), key) != kPageOptions.end();
        // "level" alone is refused, while "level=" passes with an empty value.
        if (!known || equals == std::string_view::npos) {
            ignored.push_back(
                "'" + Printable(key, 100) + "' " +
                (known ? "needs a value (" + key + "=...)" : std::string("is no page option")));
            continue;
        }
        args.push_back("--" + key);
        args.push_back(Decoded(pair.substr(equals + 1)));
    }
    return args;
}

}  // namespace app
