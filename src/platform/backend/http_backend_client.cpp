/*
 * Sends each backend operation as an HTTP POST and brings its answer back to the caller on the
 * main thread. An operation checks for a login, builds its body and passes Send a reader made by
 * Expect; that reader runs where the reply arrives and packs the result or error into a `deliver`
 * function. SampleInput later matches replies to pending requests by id and calls `deliver`,
 * telling it whether the owner still lives. A successful login stores the ticket and title id that
 * the other operations need, so one must have been delivered before they are called.
 */
#include "platform/backend/http_backend_client.h"

#include <optional>
#include <utility>

#include "platform/backend/backend_errors.h"
#include "platform/backend/backend_protocol.h"
#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/json/json.h"
#include "protocol/backend_wire.h"

namespace engine {

namespace {

// The only status taken as success: any other, 204 included, goes to ErrorOf.
constexpr int kOk = 200;

// A server's text as it may go into a report line: one line, of a bounded length.
std::string OneLine(std::string text) {
    // Counted in bytes, before the dots: a text of 500 bytes comes out as 303.
    constexpr size_t kMost = 300;
    if (text.size() > kMost) text = text.substr(0, kMost) + "...";
    // The cast keeps bytes of 0x80 and above, as in UTF-8 text, from comparing as negative where
    // char is signed and being blanked.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}

// Sorts a failed reply, the surest evidence first: a refused answer, then no answer at all, then
// the server's own error object, and last the bare status. So a 503 with an error object keeps the
// server's code, a 503 without one becomes ServiceUnavailable, and a 404 without one becomes
// BadResponse.
BackendError ErrorOf(const HttpReply& reply, std::string_view operation) {
    if (reply.badAnswer)
        return MakeBackendError(operation, kBadResponseCode,
                                "the game backend's answer was refused: " + reply.failure);
    if (reply.status == 0)
        return MakeBackendError(operation, kServiceUnavailableCode,
                                "cannot reach the game backend: " + reply.failure);
    if (std::optional<protocol::ServerError> error = protocol::ReadError(reply.body))
        return MakeBackendError(operation, OneLine(std::move(error->code)),
                                OneLine(std::move(error->message)));
    const std::string status = "HTTP " + std::to_string(reply.status);
    // What a proxy in front of a stopped server says.
    if (reply.status == 502 || reply.status == 503 || reply.status == 504)
        return MakeBackendError(operation, kServiceUnavailableCode,
                                "the game backend is unavailable (" + status + ")");
    return MakeBackendError(operation, kBadResponseCode,
                            "the game backend answered " + status + " without an error object");
}

// Called on the main thread once a success is parsed, with whether its owner still lives.
template <class Result>
using Succeed = std::function<void(Result& result, bool ownerLives)>;

// The answer of one operation, read on the transport's thread: `read` turns a success body
// into the result (throwing json::JsonError when it cannot); every other reply becomes the
// error it stands for. What it makes is delivered on the main thread.
template <class Result, class Read>
HttpPrepare Expect(std::string_view operation, Read read, Succeed<Result> succeed,
                   BackendFailure failed) {
    // Good for one reply only: the call moves both callbacks on into the function it returns,
    // hence `mutable`. `operation` is kept as a view until the reply comes, so it must point to
    // text that lasts, such as a literal. `read` may run on another thread and must use only what
    // it holds itself, not the client.
    return [operation, read = std::move(read), succeed = std::move(succeed),
            failed = std::move(failed)](const HttpReply& reply) mutable {
        // Whether this is filled decides the outcome at delivery; when it stays empty, `error` has
        // been set by one of the branches below.
        std::optional<Result> result;
        BackendError error;
        if (reply.status == kOk && !reply.badAnswer) {
            try {
                result = read(reply.body);
            } catch (const json::JsonError& fault) {
                // Not every fault names a member: with member "a" and reason "missing" the text
                // ends in "(a: missing)", without a member just "(missing)".
                std::string where = fault.Member().empty() ? "" : fault.Member() + ": ";
                error = MakeBackendError(operation, kBadResponseCode,
                                         "the game backend's answer does not follow the "
                                         "protocol (" +
                                             where + fault.Reason() + ")");
            }
        } else {
            error = ErrorOf(reply, operation);
        }
        // Outside the try: a callback's own JSON faults are its own.
        return std::function<void(bool)>([result = std::move(result), error = std::move(error),
                                          succeed = std::move(succeed),
                                          failed = std::move(failed)](bool ownerLives) mutable {
            // A success is passed on even when the owner has gone, because a login must still
            // store its session; `succeed` decides what else to do. A failure changes nothing in
            // the client, so it is told to a live owner only.
            if (result) {
                if (succeed) succeed(*result, ownerLives);
            } else if (ownerLives && failed) {
                failed(error);
            }
        });
    };
}

// The success callback of an operation, for a live owner only.
template <class Result>
Succeed<Result> ForOwner(BackendSuccess<Result> done) {
    // An empty callback must stay empty: wrapped in the lambda below, it would pass the test in
    // Expect and then be called.
    if (!done) return {};
    return [done = std::move(done)](Result& result, bool ownerLives) {
        if (ownerLives) done(result);
    };
}

// For the operations whose result is nothing.
struct Nothing {};

// Returns a value so that the optional result in Expect is filled, which is what marks the
// operation as a success.
Nothing ReadNothing(std::string_view body) {
    protocol::ReadNothing(body);
    return {};
}

Succeed<Nothing> Ignoring(BackendDone done) {
    if (!done) return {};
    return [done = std::move(done)](Nothing&, bool ownerLives) {
        if (ownerLives) done();
    };
}

}  // namespace

HttpBackendClient::HttpBackendClient(Engine& engine, BackendAddress address,
                                     HttpTransportSettings settings)
    : clock_(engine.GetClock()),
      transport_(std::make_unique<HttpTransport>(std::move(address), settings)) {}

HttpBackendClient::~HttpBackendClient() = default;

void HttpBackendClient::Send(Component& owner, const char* path, std::string body, bool withTicket,
                             HttpPrepare prepare) {
    const uint64_t id = nextId_++;
    // The frame number lets SampleInput keep the answer back until a later frame, however fast it
    // comes.
    pending_.emplace(id, Pending{Ref<Component>(owner), clock_.FrameCount()});
    // The ticket is copied as it is now, so a later login does not alter requests already sent. An
    // empty one makes the transport send no bearer.
    transport_->Post(id, path, std::move(body), withTicket ? ticket_ : std::string(),
                     std::move(prepare));
}

// An empty ticket_ is the mark of no login: ReadLogin accepts only tickets of 64 digits, so a
// stored one is never empty. A later login that fails leaves the earlier session in place. The
// throw comes straight from the caller's operation, before anything is sent, and `failed` is not
// called.
void HttpBackendClient::RequireLogin(std::string_view operation) const {
    if (ticket_.empty()) throw RefusedBeforeLogin(operation);
}

// Works for each request type that has a titleId and a LoginBody overload. The title id is copied
// into the callback because the request is only a reference and may be gone when the answer comes.
template <class Request>
void HttpBackendClient::Login(Component& owner, const char* path, const Request& request,
                              BackendSuccess<LoginResult> done, BackendFailure failed) {
    // The session is taken even when the owner has gone: the login did succeed.
    Succeed<protocol::Session> take = [this, titleId = request.titleId, done = std::move(done)](
                                          protocol::Session& session, bool ownerLives) {
        // Ticket and title id change together, and before `done` runs, so that `done` can already
        // start operations that need the login. This happens during SampleInput on the main
        // thread, so neither member needs a lock.
        ticket_ = std::move(session.ticket);
        titleId_ = titleId;
        if (ownerLives && done) done(session.login);
    };
    Send(owner, path, protocol::LoginBody(request), false,
         Expect<protocol::Session>("login", protocol::ReadLogin, std::move(take),
                                   std::move(failed)));
}

void HttpBackendClient::LoginWithCustomId(Component& owner, const CustomIdLogin& request,
                                          BackendSuccess<LoginResult> done, BackendFailure failed) {
    Login(owner, wire::path::kCustomIdLogin, request, std::move(done), std::move(failed));
}

void HttpBackendClient::LoginWithAndroidDeviceId(Component& owner,
                                                 const AndroidDeviceLogin& request,
                                                 BackendSuccess<LoginResult> done,
                                                 BackendFailure failed) {
    Login(owner, wire::path::kDeviceLogin, request, std::move(done), std::move(failed));
}

void HttpBackendClient::LoginWithGameService(Component& owner, const GameServiceLogin& request,
                                             BackendSuccess<LoginResult> done,
                                             BackendFailure failed) {
    Login(owner, wire::path::kGameServiceLogin, request, std::move(done), std::move(failed));
}

// `done` receives the name from the server's answer, not the string passed in.
void HttpBackendClient::UpdateDisplayName(Component& owner, const std::string& displayName,
                                          BackendSuccess<std::string> done, BackendFailure failed) {
    constexpr std::string_view kOperation = "display name update";
    RequireLogin(kOperation);
    Send(owner, wire::path::kDisplayName, protocol::DisplayNameBody(titleId_, displayName), true,
         Expect<std::string>(kOperation, protocol::ReadDisplayName, ForOwner(std::move(done)),
                             std::move(failed)));
}

// The data is serialized before this returns, so the caller may change or drop it at once.
void HttpBackendClient::UpdateUserData(Component& owner, const UserData& data, BackendDone done,
                                       BackendFailure failed) {
    constexpr std::string_view kOperation = "user data update";
    RequireLogin(kOperation);
    Send(owner, wire::path::kUserDataUpdate, protocol::UserDataUpdateBody(titleId_, data), true,
         Expect<Nothing>(kOperation, ReadNothing, Ignoring(std::move(done)), std::move(failed)));
}

void HttpBackendClient::GetUserData(Component& owner, const std::optional<std::string>&,
                                    BackendSuccess<UserData> done, BackendFailure failed) {
    // The server answers for the ticket's own player only, so a player id is not sent.
    constexpr std::string_view kOperation = "user data request";
    RequireLogin(kOperation);
    Send(owner, wire::path::kUserDataGet, protocol::UserDataGetBody(titleId_), true,
         Expect<UserData>(kOperation, protocol::ReadUserData, ForOwner(std::move(done)),
                          std::move(failed)));
}

void HttpBackendClient::UpdateStatistics(Component& owner,
                                         const std::vector<StatisticUpdate>& updates,
                                         BackendDone done, BackendFailure failed) {
    constexpr std::string_view kOperation = "statistics update";
    RequireLogin(kOperation);
    Send(owner, wire::path::kStatisticsUpdate, protocol::StatisticsBody(titleId_, updates), true,
         Expect<Nothing>(kOperation, ReadNothing, Ignoring(std::move(done)), std::move(failed)));
}

void HttpBackendClient::GetLeaderboard(Component& owner, const LeaderboardQuery& query,
                                       BackendSuccess<std::vector<LeaderboardEntry>> done,
                                       BackendFailure failed) {
    constexpr std::string_view kOperation = "leaderboard request";
    RequireLogin(kOperation);
    // Copies the query, because the reader runs after this call has returned and needs the two
    // show flags to drop the parts not asked for.
    auto read = [query](std::string_view body) { return protocol::ReadLeaderboard(body, query); };
    Send(owner, wire::path::kLeaderboard, protocol::LeaderboardBody(titleId_, query), true,
         Expect<std::vector<LeaderboardEntry>>(kOperation, std::move(read),
                                               ForOwner(std::move(done)), std::move(failed)));
}

void HttpBackendClient::SampleInput() {
    // New replies go behind those held from earlier frames, which keeps the order of arrival.
    for (HttpReply& reply : transport_->TakeReplies()) held_.push_back(std::move(reply));
    const uint64_t frame = clock_.FrameCount();
    size_t handed = 0;
    // In arrival order: an answer to a request of this very frame holds back the ones after it.
    for (; handed < held_.size(); ++handed) {
        auto it = pending_.find(held_[handed].id);
        // A reply with no pending request is skipped, and erased with the delivered ones below.
        if (it == pending_.end()) continue;
        // A request sent in frame 10 and answered within it waits here until frame 11. A reply
        // behind it to a request of frame 9 waits as well, so that no answer overtakes an earlier
        // one.
        if (it->second.sentInFrame >= frame) break;
        // Taken out of the map before the callback runs: the callback may send again, and an
        // insertion can invalidate `it`. InFlight then no longer counts this request either.
        Pending pending = std::move(it->second);
        pending_.erase(it);
        // The owner is looked at just before its own delivery, so one destroyed by an earlier
        // callback in this loop counts as gone. A callback may send requests but must not call
        // SampleInput, which would change held_ under the loop.
        if (held_[handed].deliver) held_[handed].deliver(static_cast<bool>(pending.owner));
    }
    // Removes the replies dealt with in one go; those from the stopping point on keep their order
    // for the next frame.
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(handed));
}

}  // namespace engine
