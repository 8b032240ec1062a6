/*
 * Builds errors whose report names the operation, the fault and the message in one line.
 */
#include "platform/backend/backend_errors.h"

#include <utility>

namespace engine {

BackendError MakeBackendError(std::string_view operation, std::string code, std::string message) {
    // Composed before the return, because code and message are moved from there and would read as
    // empty afterwards.
    std::string report =
        "game backend: " + std::string(operation) + " failed (" + code + "): " + message;
    return {std::move(code), std::move(message), std::move(report)};
}

BackendRefused RefusedBeforeLogin(std::string_view operation) {
    const std::string message = "no login has succeeded";
    return BackendRefused({kNotLoggedInCode, message,
                           "game backend: " + std::string(operation) + " refused: " + message});
}

}  // namespace engine
