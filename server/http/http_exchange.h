#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/backend_wire.h"

namespace backend {

// One request as the routes see it, apart from the HTTP library that read it.
struct HttpRequest {
    std::string method;  // as sent: "GET", "POST", ...
    std::string path;    // the target's path, percent-decoded
    std::string query;   // the target after '?', as sent; empty when absent
    std::string body;
    std::string authorization;   // the Authorization header, empty when absent
    std::string contentType;     // the Content-Type header, empty when absent
    std::string acceptEncoding;  // the Accept-Encoding header, empty when absent
    std::string ifNoneMatch;     // the If-None-Match header, empty when absent
    std::string address;         // the caller's address
};

// One answer, before the HTTP library writes it.
struct HttpAnswer {
    int status = 200;
    std::string body;
    // When set, the body instead of `body`: an answer kept elsewhere, written without a copy.
    std::shared_ptr<const std::string> sharedBody;
    std::string contentType = wire::header::kJson;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string fault;  // for the server's log: why a 500 came about
};

// An error answer of the protocol: `{"error": {"code", "message"}}` with `status`.
HttpAnswer ErrorAnswer(int status, const char* code, const char* message);

}  // namespace backend
