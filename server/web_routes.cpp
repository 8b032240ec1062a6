#include "server/web_routes.h"

#include <httplib.h>

#include <string_view>

#include "server/web_assets.h"
#include "server/web_leaderboard.h"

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

void SetSafetyHeaders(httplib::Response& response) {
    response.set_header("Content-Security-Policy", kContentSecurityPolicy);
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Referrer-Policy", "no-referrer");
}

std::string_view ContentTypeOf(std::string_view name) {
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    return kHtml;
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
    page += "</title>\n<link rel=\"stylesheet\" href=\"/web/leaderboard.css\">\n</head>\n";
    page += "<body>\n<main>\n<h1>";
    page.append(heading);
    page += "</h1>\n<p class=\"note\">";
    page.append(explanation);
    page += "</p>\n<p><a href=\"/\">The leaderboard</a></p>\n</main>\n</body>\n</html>\n";
    return page;
}

void SendPage(httplib::Response& response) {
    const WebAsset* page = FindWebAsset("leaderboard.html");
    response.set_content(page->body.data(), page->body.size(), kHtml);
    response.set_header("Cache-Control", "no-cache");
}

}  // namespace

void AddWebRoutes(httplib::Server& http, WebLeaderboard& board,
                  std::function<void(const std::string& fault)> noteFault) {
    http.Get("/", [](const httplib::Request&, httplib::Response& response) {
        SetSafetyHeaders(response);
        SendPage(response);
    });
    http.Get(R"(/title/(.*))",
             [&board, noteFault](const httplib::Request& request, httplib::Response& response) {
                 SetSafetyHeaders(response);
                 const Reply check = board.CheckPage(request.matches[1].str());
                 if (check.status == 200) return SendPage(response);
                 noteFault(check.fault);
                 response.status = check.status;
                 response.set_content(ErrorPage(check.status), kHtml);
             });
    http.Get(R"(/web/([a-z.]+))", [](const httplib::Request& request, httplib::Response& response) {
        SetSafetyHeaders(response);
        const std::string name = request.matches[1].str();
        const WebAsset* asset = FindWebAsset(name);
        if (!asset) {
            response.status = 404;
            return;
        }
        response.set_content(asset->body.data(), asset->body.size(),
                             std::string(ContentTypeOf(name)));
        response.set_header("Cache-Control", "public, max-age=300");
    });
    http.Get("/v1/web/leaderboard",
             [&board, noteFault](const httplib::Request& request, httplib::Response& response) {
                 SetSafetyHeaders(response);
                 const Reply reply =
                     board.Read(request.has_param("titleId") ? request.get_param_value("titleId")
                                                             : board.PageTitleId());
                 noteFault(reply.fault);
                 response.status = reply.status;
                 response.set_content(reply.body, "application/json");
                 // Short enough that a poll every few seconds sees each change; long enough that a
                 // cache in front of the server answers a crowd of pollers.
                 if (reply.status == 200) response.set_header("Cache-Control", "public, max-age=2");
             });
}

}  // namespace backend
