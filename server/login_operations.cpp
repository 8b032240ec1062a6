#include "server/api_error.h"
#include "server/operations.h"
#include "server/secrets.h"
#include "server/validation.h"

namespace backend {

std::string Operations::LoginWithCustomId(const Json& body, std::string_view address) {
    return Login(body, address, "CustomId", RequiredString(body, "customId"));
}

std::string Operations::LoginWithDevice(const Json& body, std::string_view address) {
    // The device's name and system are read for their form only: nothing needs them kept.
    RequiredString(body, "deviceName");
    RequiredString(body, "os");
    return Login(body, address, "AndroidDevice", RequiredString(body, "deviceId"));
}

std::string Operations::LoginWithGameService(const Json& body, std::string_view address) {
    const std::string& service = RequiredString(body, "service");
    if (service != "GameCenter" && service != "GooglePlay")
        throw ApiError::Malformed("the field \"service\" is \"GameCenter\" or \"GooglePlay\"");
    return Login(body, address, service, RequiredString(body, "gameServiceId"));
}

std::string Operations::Login(const Json& body, std::string_view address,
                              const std::string& origination, const std::string& id) {
    const std::string& titleId = RequiredString(body, "titleId");
    CheckTitleId(titleId);
    CheckLoginId(id);
    const bool createAccount = RequiredBool(body, "createAccount");

    // The id is a login secret: the store and the limiter see only its hash.
    LoginIdentity identity{titleId, origination, Sha256(origination + '\n' + id)};
    const Digest limitKey = Sha256(titleId + '\n' + identity.idHash);
    const std::int64_t now = clockMs_();
    if (const int wait = limiter_.Admit(address, limitKey, now); wait > 0)
        throw ApiError(429, "TooManyRequests", "too many logins; try again later", wait);

    const std::string ticket = NewSessionTicket();
    const NewSession session{Sha256(ticket), now,
                             now + std::chrono::milliseconds(ticketLifetime_).count()};
    const LoginOutcome outcome = store_.Login(identity, createAccount, NewPlayerId(), session);
    if (!outcome.found)
        throw ApiError(404, "AccountNotFound", "no account has this id; log in with createAccount");
    return Dump({{"playerId", outcome.playerId},
                 {"newlyCreated", outcome.newlyCreated},
                 {"sessionTicket", ticket},
                 {"expiresInSeconds", ticketLifetime_.count()}});
}

}  // namespace backend
