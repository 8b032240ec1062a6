/*
 * Answers requests for the web game's page and files out of an in-memory WebGameFiles, without
 * ever touching a disk or a store. AnswerWebGameRoute settles method, missing game, redirect and
 * file name in that order, and FileAnswer then picks the plain or gzipped form, its entity tag and
 * its headers. The small parsers above them read Accept-Encoding and If-None-Match as views into
 * the request's own text, so nothing is copied. A caller must check IsWebGamePath first, because
 * the file name is cut from the path by a fixed length.
 */
#include "server/web/web_game_routes.h"

#include <charconv>
#include <string>

#include "server/web/web_game_files.h"

namespace backend {

namespace {

constexpr std::string_view kGamePath = "/play";
constexpr std::string_view kGameFolder = "/play/";
constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kNoGame =
    "No web game is served here: build it with scripts/build-web, then start orbit-backend "
    "with --web-game DIR (a server built beside the web build finds it by itself).\n";

HttpAnswer TextAnswer(int status, std::string text) {
    HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(text);
    answer.contentType = kText;
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    return answer;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Folds only A to Z, independent of the locale, as header tokens are ASCII; other bytes must match
// exactly.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Calls `each` with every element of a comma-separated header list, trimmed.
template <typename Each>
void ForEachElement(std::string_view list, Each each) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        // With no comma left, find gives npos and substr takes the whole rest. Empty elements are
        // skipped, so "gzip, ,br" yields "gzip" and "br".
        const std::string_view element = Trimmed(list.substr(0, comma));
        if (!element.empty()) each(element);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

// The q value of an Accept-Encoding element's parameters ("q=0.5"); 1 when it gives none, 0
// when it is not a number.
double Quality(std::string_view parameters) {
    while (!parameters.empty()) {
        const size_t semicolon = parameters.find(';');
        const std::string_view parameter = Trimmed(parameters.substr(0, semicolon));
        if (parameter.size() > 2 && SameLetters(parameter.substr(0, 2), "q=")) {
            const std::string_view number = parameter.substr(2);
            double q = 0;
            const auto [end, error] =
                std::from_chars(number.data(), number.data() + number.size(), q);
            // The number must fill the whole parameter: "q=0.5" gives 0.5, while "q=0.5x" stops
            // early and gives 0, which refuses the coding.
            return error == std::errc() && end == number.data() + number.size() ? q : 0;
        }
        if (semicolon == std::string_view::npos) break;
        parameters.remove_prefix(semicolon + 1);
    }
    return 1;
}

// Whether an Accept-Encoding header takes gzip: named (or as x-gzip), else through "*", with
// a q above 0.
bool AcceptsGzip(std::string_view acceptEncoding) {
    // -1 marks a coding the header does not mention, which keeps it apart from an explicit q of 0.
    double named = -1;
    double any = -1;
    ForEachElement(acceptEncoding, [&](std::string_view element) {
        const size_t semicolon = element.find(';');
        const std::string_view coding = Trimmed(element.substr(0, semicolon));
        const double q =
            semicolon == std::string_view::npos ? 1 : Quality(element.substr(semicolon + 1));
        if (SameLetters(coding, "gzip") || SameLetters(coding, "x-gzip"))
            named = q;
        else if (coding == "*")
            any = q;
    });
    // A named gzip outranks "*": "gzip;q=0, *" leaves named at 0 and is refused, "*;q=0.5" alone
    // is accepted, and an empty header leaves both at -1 and is refused.
    return (named >= 0 ? named : any) > 0;
}

// Whether If-None-Match names `etag` (compared weakly, as that header is) or is "*".
bool NoneMatchHolds(std::string_view ifNoneMatch, std::string_view etag) {
    bool holds = false;
    ForEachElement(ifNoneMatch, [&](std::string_view tag) {
        // Only the request's tag loses its weak mark, so W/"a" matches an `etag` of "a" with its
        // quotes.
        if (tag.starts_with("W/")) tag.remove_prefix(2);
        if (tag == "*" || tag == etag) holds = true;
    });
    return holds;
}

HttpAnswer FileAnswer(const HttpRequest& request, const WebGameFile& file, bool page,
                      const WebGameFiles& game) {
    // The form is chosen before the tag, since each form has its own: a client holding the gzipped
    // copy gets a 304 only while it would still be sent that copy.
    const bool gzip = file.gzipped && AcceptsGzip(request.acceptEncoding);
    const std::string& etag = gzip ? file.gzippedEtag : file.etag;
    HttpAnswer answer;
    answer.contentType = file.contentType;
    answer.headers.emplace_back("ETag", etag);
    // The names carry no hash of the content: a rebuilt game must be asked for every time,
    // and the entity tag makes asking cheap.
    answer.headers.emplace_back("Cache-Control", "no-cache");
    // Sent with the plain form too, whenever a gzipped one exists; otherwise a shared cache could
    // hand one client's form to another that cannot read it.
    if (file.gzipped) answer.headers.emplace_back("Vary", "Accept-Encoding");
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    if (page) {
        answer.headers.emplace_back("Content-Security-Policy", game.PagePolicy());
        answer.headers.emplace_back("Referrer-Policy", "no-referrer");
    }
    // Comes after the headers above, so a 304 still carries the tag and caching rules, but no body
    // and no Content-Encoding.
    if (NoneMatchHolds(request.ifNoneMatch, etag)) {
        answer.status = 304;
        return answer;
    }
    if (gzip) answer.headers.emplace_back("Content-Encoding", "gzip");
    answer.sharedBody = gzip ? file.gzipped : file.body;
    return answer;
}

}  // namespace

bool IsWebGamePath(std::string_view path) {
    return path == kGamePath || path.starts_with(kGameFolder);
}

HttpAnswer AnswerWebGameRoute(const HttpRequest& request, const WebGameFiles* game) {
    // Checked before `game`, so a POST gets 405 even when no game is served.
    if (request.method != "GET" && request.method != "HEAD") {
        HttpAnswer refused = TextAnswer(405, "The web game is only read: GET or HEAD.\n");
        refused.headers.emplace_back("Allow", "GET, HEAD");
        return refused;
    }
    if (!game) return TextAnswer(404, kNoGame);
    if (request.path == kGamePath) {
        HttpAnswer moved = TextAnswer(301, "The web game is at /play/.\n");
        std::string location(kGameFolder);
        // The query is kept without its "?", so "/play?a=1" moves to "/play/?a=1". The final slash
        // makes the page's relative links resolve under /play/.
        if (!request.query.empty()) location += "?" + request.query;
        moved.headers.emplace_back("Location", std::move(location));
        return moved;
    }
    // Needs a path that begins with "/play/": "/play/a.js" gives "a.js". A path shorter than that
    // prefix would make substr throw.
    const std::string_view name = std::string_view(request.path).substr(kGameFolder.size());
    if (name.empty()) return FileAnswer(request, game->Page(), true, *game);
    const WebGameFile* file = game->Find(name);
    if (!file) return TextAnswer(404, "The web game has no such file.\n");
    // The page asked for by its own file name gets the same policy headers as "/play/"; comparing
    // addresses tells it from the other files.
    return FileAnswer(request, *file, file == &game->Page(), *game);
}

}  // namespace backend
