#include "server/web/web_routes.h"

#include <string_view>

#include "protocol/backend_wire.h"
#include "server/http/url_text.h"
#include "server/web/content_types.h"
#include "server/web/web_assets.h"
#include "server/web/web_leaderboard.h"

namespace backend {

namespace {

// Only the page's own files may run or style it: a player's name that holds markup stays
// text even if a fault ever let it into the document. Trusted types make the browser refuse
// any HTML parsed from a string.
constexpr const char* kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'; "
    "require-trusted-types-for 'script'";

constexpr const char* kHtml = "text/html; charset=utf-8";

HttpAnswer WithSafetyHeaders(HttpAnswer answer) {
    answer.headers.emplace_back("Content-Security-Policy", kContentSecurityPolicy);
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    answer.headers.emplace_back("Referrer-Policy", "no-referrer");
    return answer;
}

// The page for a title that has none; its texts are the server's own, never the request's.
std::string ErrorPage(int status) {
    std::string_view heading = "The leaderboard cannot be read just now";
    std::string_view explanation = "Try again in a little while.";
    if (status == 400) {
        heading = "That is not a title id";
        explanation = "Title ids are 6 to 128 printable ASCII characters.";
    } else if (status == 404) {
        heading = "No such leaderboard";
        explanation = "No game has used this title id yet.";
    }
    std::string page =
        "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Orbit Sweep: ";
    page.append(heading);
    page +=
        "</title>\n<link rel=\"stylesheet\" href=\"/web/leaderboard.css\">\n"
        "<link rel=\"icon\" href=\"/web/icon.svg\">\n</head>\n";
    page += "<body>\n<main>\n<h1>";
    page.append(heading);
    page += "</h1>\n<p class=\"note\">";
    page.append(explanation);
    page += "</p>\n<p><a href=\"/\">The leaderboard</a></p>\n</main>\n</body>\n</html>\n";
    return page;
}

HttpAnswer Page() {
    const WebAsset* page = FindWebAsset("leaderboard.html");
    HttpAnswer answer;
    answer.body.assign(page->body.data(), page->body.size());
    answer.contentType = kHtml;
    answer.headers.emplace_back("Cache-Control", "no-cache");
    return answer;
}

HttpAnswer TitlePage(const std::string& titleId, WebLeaderboard& board) {
    const Reply check = board.CheckPage(titleId);
    if (check.status == 200) return Page();
    HttpAnswer answer;
    answer.status = check.status;
    answer.body = ErrorPage(check.status);
    answer.contentType = kHtml;
    answer.fault = check.fault;
    return answer;
}

// A name of the page's files: lower-case letters and dots.
bool IsAssetName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || c == '.')) return false;
    return true;
}

std::optional<HttpAnswer> Asset(std::string_view name) {
    const WebAsset* asset = IsAssetName(name) ? FindWebAsset(std::string(name)) : nullptr;
    if (!asset) return std::nullopt;
    HttpAnswer answer;
    answer.body.assign(asset->body.data(), asset->body.size());
    answer.contentType = std::string(TypeOfFile(name).contentType);
    answer.headers.emplace_back("Cache-Control", "public, max-age=300");
    return answer;
}

// Whether a route may wait on the store, or must answer from memory alone (and give none
// when it cannot).
enum class Reach { Store, MemoryOnly };

std::optional<HttpAnswer> BoardRead(const HttpRequest& request, WebLeaderboard& board,
                                    Reach reach) {
    const std::optional<std::string> titleId = QueryValue(request.query, wire::field::kTitleId);
    const std::string& title = titleId ? *titleId : board.PageTitleId();
    HttpAnswer answer;
    if (reach == Reach::MemoryOnly) {
        answer.sharedBody = board.KeptRead(title);
        if (!answer.sharedBody) return std::nullopt;
    } else {
        Reply reply = board.Read(title);
        answer.status = reply.status;
        answer.body = std::move(reply.body);
        answer.fault = std::move(reply.fault);
    }
    // Short enough that a poll every few seconds sees each change; long enough that a cache
    // in front of the server answers a crowd of pollers.
    if (answer.status == 200) answer.headers.emplace_back("Cache-Control", "public, max-age=2");
    return answer;
}

std::optional<HttpAnswer> Route(const HttpRequest& request, WebLeaderboard& board, Reach reach) {
    if (request.method != "GET" && request.method != "HEAD") return std::nullopt;
    const std::string_view path = request.path;
    constexpr std::string_view kTitlePrefix = "/title/";
    constexpr std::string_view kAssetPrefix = "/web/";
    if (path == "/") return WithSafetyHeaders(Page());
    if (path.starts_with(kTitlePrefix)) {
        if (reach == Reach::MemoryOnly) return std::nullopt;
        return WithSafetyHeaders(TitlePage(std::string(path.substr(kTitlePrefix.size())), board));
    }
    if (path == wire::path::kWebLeaderboard) {
        std::optional<HttpAnswer> read = BoardRead(request, board, reach);
        if (!read) return std::nullopt;
        return WithSafetyHeaders(std::move(*read));
    }
    if (path.starts_with(kAssetPrefix)) {
        std::optional<HttpAnswer> asset = Asset(path.substr(kAssetPrefix.size()));
        return WithSafetyHeaders(
            asset ? std::move(*asset)
                  : ErrorAnswer(404, wire::code::kNotFound, "no such operation"));
    }
    return std::nullopt;
}

}  // namespace

std::optional<HttpAnswer> AnswerWebRoute(const HttpRequest& request, WebLeaderboard& board) {
    return Route(request, board, Reach::Store);
}

std::optional<HttpAnswer> AnswerWebRouteFromMemory(const HttpRequest& request,
                                                   WebLeaderboard& board) {
    return Route(request, board, Reach::MemoryOnly);
}

}  // namespace backend
