#pragma once

#include <string_view>

#include "server/http/http_exchange.h"

namespace backend {

class WebGameFiles;

// Whether `path` (percent-decoded) is the web game's: `/play` or under `/play/`.
bool IsWebGamePath(std::string_view path);

// The answer to a request for a web game path: `/play` redirects to `/play/`, which is the
// page; `/play/NAME` is the game's file of that exact name, gzipped when the request accepts
// it, 304 when If-None-Match holds its entity tag; every other name is 404. GET and HEAD only
// (else 405). With no game (`game` null), 404 with a line saying how to build and serve one.
// Answers from memory: never waits, never throws. Any thread.
HttpAnswer AnswerWebGameRoute(const HttpRequest& request, const WebGameFiles* game);

}  // namespace backend
