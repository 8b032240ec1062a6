#pragma once

#include <stdexcept>
#include <string>

namespace backend {

// A refused request: the HTTP status, the stable code that names the broken rule, and a line
// for a person. Thrown inside one operation and turned into the error answer at its edge.
class ApiError : public std::runtime_error {
  public:
    ApiError(int status, std::string code, const std::string& message, int retryAfterSeconds = 0)
        : std::runtime_error(message),
          status_(status),
          code_(std::move(code)),
          retryAfterSeconds_(retryAfterSeconds) {}

    int Status() const { return status_; }
    const std::string& Code() const { return code_; }
    // Above 0 only for a rate limit: when the caller may try again.
    int RetryAfterSeconds() const { return retryAfterSeconds_; }

    static ApiError Malformed(const std::string& message);
    static ApiError NotLoggedIn(const std::string& message);

  private:
    int status_;
    std::string code_;
    int retryAfterSeconds_;
};

}  // namespace backend
