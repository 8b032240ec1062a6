/*
 * Gives each of these refusals its fixed status and code; callers supply only the message.
 */
#include "server/api_error.h"

namespace backend {

ApiError ApiError::Malformed(const std::string& message) {
    return ApiError(400, "MalformedRequest", message);
}

ApiError ApiError::NotLoggedIn(const std::string& message) {
    return ApiError(401, "NotLoggedIn", message);
}

}  // namespace backend
