/*
 * Turns the different kinds of login request into one shared sequence. Each entry method reads the
 * fields of its own kind and passes an origination and an id to Login, which checks them, asks the
 * limiter and then has the store find or create the account. Field checks come before the limiter
 * and the limiter before the store, so a malformed login never reaches the limiter and a limited
 * one never reaches the store. The store is given the ticket's hash; the plain ticket leaves in
 * the answer.
 */
#include "protocol/backend_wire.h"
#include "server/api_error.h"
#include "server/operations.h"
#include "server/secrets.h"
#include "server/validation.h"

namespace backend {

std::string Operations::LoginWithCustomId(const Json& body, std::string_view address) {
    return Login(body, address, wire::origination::kCustomId,
                 RequiredString(body, wire::field::kCustomId));
}

std::string Operations::LoginWithDevice(const Json& body, std::string_view address) {
    // The device's name and system are read for their form only: nothing needs them kept.
    RequiredString(body, wire::field::kDeviceName);
    RequiredString(body, wire::field::kOs);
    return Login(body, address, wire::origination::kAndroidDevice,
                 RequiredString(body, wire::field::kDeviceId));
}

std::string Operations::LoginWithGameService(const Json& body, std::string_view address) {
    // The service name doubles as the origination, so it is hashed with the id: the same id under
    // the two services gives two different identities.
    const std::string& service = RequiredString(body, wire::field::kService);
    if (service != wire::origination::kGameCenter && service != wire::origination::kGooglePlay)
        throw ApiError::Malformed("the field " + Quoted(wire::field::kService) + " is " +
                                  Quoted(wire::origination::kGameCenter) + " or " +
                                  Quoted(wire::origination::kGooglePlay));
    return Login(body, address, service, RequiredString(body, wire::field::kGameServiceId));
}

std::string Operations::Login(const Json& body, std::string_view address,
                              const std::string& origination, const std::string& id) {
    const std::string& titleId = RequiredString(body, wire::field::kTitleId);
    CheckTitleId(titleId);
    CheckLoginId(id);
    const bool createAccount = RequiredBool(body, wire::field::kCreateAccount);

    // The id is a login secret: the store and the limiter see only its hash.
    LoginIdentity identity{titleId, origination, Sha256(origination + '\n' + id)};
    // The key joins the title and the id's hash, so one id used in two titles is limited
    // separately in each.
    const Digest limitKey = Sha256(titleId + '\n' + identity.idHash);
    const std::int64_t now = clockMs_();
    if (const int wait = limiter_.Admit(address, limitKey, now); wait > 0)
        throw ApiError(429, wire::code::kTooManyRequests, "too many logins; try again later", wait);

    const std::string ticket = NewSessionTicket();
    // Expiry is kept in milliseconds like the clock: a lifetime of 86400 seconds adds 86400000 to
    // now.
    const NewSession session{Sha256(ticket), now,
                             now + std::chrono::milliseconds(ticketLifetime_).count()};
    // A new player id is drawn for every login that gets here, before it is known whether an
    // account exists. The answer must therefore use the outcome's id, not the one proposed.
    const LoginOutcome outcome = store_.Login(identity, createAccount, NewPlayerId(), session);
    if (!outcome.found)
        throw ApiError(
            404, wire::code::kAccountNotFound,
            std::string("no account has this id; log in with ") + wire::field::kCreateAccount);
    return Dump({{wire::field::kPlayerId, outcome.playerId},
                 {wire::field::kNewlyCreated, outcome.newlyCreated},
                 {wire::field::kSessionTicket, ticket},
                 {wire::field::kExpiresInSeconds, ticketLifetime_.count()}});
}

}  // namespace backend
