#pragma once

#include <string>
#include <string_view>

#include "platform/backend/backend_client.h"
#include "protocol/backend_wire.h"

namespace engine {

// The codes a client gives of its own; the server's codes come through as the server sent them.
// The first two mean what the protocol's codes of the same name mean.
inline constexpr const char* kNotLoggedInCode = wire::code::kNotLoggedIn;
inline constexpr const char* kServiceUnavailableCode = wire::code::kServiceUnavailable;
inline constexpr const char* kBadResponseCode = "BadResponse";

// An error of `operation` ("login", "leaderboard request"...), with its report line.
BackendError MakeBackendError(std::string_view operation, std::string code, std::string message);

// What a call other than a login gets while no login has succeeded.
BackendRefused RefusedBeforeLogin(std::string_view operation);

}  // namespace engine
