#pragma once

#include <string>
#include <string_view>

#include "platform/backend/backend_client.h"

namespace engine {

// The codes a client gives of its own; the server's codes come through as the server sent them.
inline constexpr const char* kNotLoggedInCode = "NotLoggedIn";
inline constexpr const char* kServiceUnavailableCode = "ServiceUnavailable";
inline constexpr const char* kBadResponseCode = "BadResponse";

// An error of `operation` ("login", "leaderboard request"...), with its report line.
BackendError MakeBackendError(std::string_view operation, std::string code, std::string message);

// What a call other than a login gets while no login has succeeded.
BackendRefused RefusedBeforeLogin(std::string_view operation);

}  // namespace engine
