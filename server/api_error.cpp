/*
 * Builds the refusals whose HTTP status and code are fixed, so the caller supplies only the
 * message.
 */
#include "server/api_error.h"

#include "protocol/backend_wire.h"

namespace backend {

ApiError ApiError::Malformed(const std::string& message) {
    return ApiError(400, wire::code::kMalformedRequest, message);
}

ApiError ApiError::NotLoggedIn(const std::string& message) {
    return ApiError(401, wire::code::kNotLoggedIn, message);
}

}  // namespace backend
