/*
 * Builds the Content-Security-Policy of the game's page. The page is scanned for inline scripts,
 * each one's text is hashed with SHA-256, and the Base64 of the hash is listed as an allowed
 * script source. The hashes fit only the exact bytes passed in, so the policy must be made from
 * the same body that is served.
 */
#include "server/web/web_game_policy.h"

#include <cctype>
#include <vector>

#include "server/secrets.h"

namespace backend {

namespace {

// Three bytes make four digits, with '=' filling a short last group: the single byte 0x41 gives
// group 0x410000, digits 16 and 16, so "QQ==".
std::string Base64(std::string_view bytes) {
    constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        unsigned int group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kDigits[(group >> 18) & 63];
        text += kDigits[(group >> 12) & 63];
        text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

// Keeps the length, so an offset found in the lowered copy is valid in the original. The cast
// matters: tolower is undefined for negative char values.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Whether the attributes of a <script> tag (the text between "<script" and ">") give a src.
bool HasSource(std::string_view attributes) {
    for (size_t at = attributes.find("src"); at != std::string_view::npos;
         at = attributes.find("src", at + 1)) {
        // Requires the start of a name, so data-src does not count; spaces before '=' are allowed.
        const bool startsName =
            at == 0 || std::isspace(static_cast<unsigned char>(attributes[at - 1]));
        size_t after = at + 3;
        while (after < attributes.size() &&
               std::isspace(static_cast<unsigned char>(attributes[after])))
            ++after;
        if (startsName && after < attributes.size() && attributes[after] == '=') return true;
    }
    return false;
}

// The texts of the page's inline <script> elements, as the browser hashes them.
std::vector<std::string_view> InlineScripts(std::string_view html) {
    // Tags are searched in the lowered copy, but the views returned point into `html`, because the
    // hash depends on case. They are valid only as long as `html` is.
    const std::string lowered = Lowered(html);
    constexpr std::string_view kOpen = "<script";
    constexpr std::string_view kClose = "</script";
    std::vector<std::string_view> scripts;
    size_t at = 0;
    while ((at = lowered.find(kOpen, at)) != std::string::npos) {
        const size_t nameEnd = at + kOpen.size();
        const size_t tagEnd = lowered.find('>', nameEnd);
        if (tagEnd == std::string::npos) break;
        const char follow = lowered[nameEnd];
        // Skips longer names such as <scripted>. Reading this character is in bounds because a '>'
        // was found at or after it.
        if (follow != '>' && !std::isspace(static_cast<unsigned char>(follow))) {
            at = nameEnd;
            continue;
        }
        const size_t close = lowered.find(kClose, tagEnd + 1);
        if (close == std::string::npos) break;
        if (!HasSource(std::string_view(lowered).substr(nameEnd, tagEnd - nameEnd)))
            scripts.push_back(html.substr(tagEnd + 1, close - tagEnd - 1));
        at = close + kClose.size();
    }
    return scripts;
}

}  // namespace

std::string WebGamePagePolicy(std::string_view html) {
    // 'wasm-unsafe-eval' lets WebAssembly compile without allowing eval. Inline scripts get no
    // 'unsafe-inline', so one whose hash is not listed does not run.
    std::string scriptSources = "'self' 'wasm-unsafe-eval'";
    for (std::string_view script : InlineScripts(html))
        scriptSources += " 'sha256-" + Base64(Sha256(script)) + "'";
    return "default-src 'none'; script-src " + scriptSources +
           "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; font-src 'self'; "
           "media-src 'self' blob:; connect-src 'self'; base-uri 'none'; form-action 'none'; "
           "frame-ancestors 'none'";
}

}  // namespace backend
