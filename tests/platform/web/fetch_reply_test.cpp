// The backend client over the page's fetch gives the errors the socket transport gives for the
// same failures: each way a fetch can end, as the game's callbacks see it.
#include "platform/web/fetch_reply.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/http_backend_client.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

using namespace engine;

namespace {

// Ends every request as the page's script would report it, between two frames.
class EndingTransport final : public BackendTransport {
  public:
    EndingTransport(FetchEnd end, int status, std::string body)
        : end_(end), status_(status), body_(std::move(body)) {}
    // Builds the reply at once but only queues it, so the client sees nothing until it calls
    // TakeReplies. The ticket is recorded before Post returns, which lets a test read it without
    // running a frame.
    void Post(uint64_t id, std::string, std::string, std::string ticket,
              HttpPrepare prepare) override {
        tickets.push_back(std::move(ticket));
        HttpReply reply = FetchReply(id, end_, status_, body_, settings_);
        // The prepare step is optional. It reads the reply while it is still a local, and what it
        // returns travels with the reply as its deliver step, so this has to come before the move
        // into the queue.
        if (prepare) reply.deliver = prepare(reply);
        replies_.push_back(std::move(reply));
    }
    // The exchange leaves the queue empty, so a reply is handed out once and a second call in the
    // same frame gets nothing.
    std::vector<HttpReply> TakeReplies() override { return std::exchange(replies_, {}); }
    // Returns at once whatever the timeout, because Post has already queued the reply and there is
    // nothing to wait for.
    bool WaitForReply(std::chrono::milliseconds) override { return !replies_.empty(); }

    // The ticket of every request, in order.
    std::vector<std::string> tickets;

  private:
    FetchEnd end_;
    int status_;
    std::string body_;
    // Stays at its defaults. The 5000 ms and 1024 KiB in the expected messages must agree with
    // what FetchReply makes of them.
    HttpTransportSettings settings_;
    std::vector<HttpReply> replies_;
};

class Owner : public Component {};

struct FetchCase {
    const char* what;
    FetchEnd end;
    int status;
    const char* body;
    const char* code;
    // Null when only the code is compared, as in the row whose body is not JSON.
    const char* message;
};

TEST(FetchReply, EveryWayAFetchEndsGivesTheClientsOwnErrorForIt) {
    const FetchCase cases[] = {
        {"timeout", FetchEnd::TimedOut, 0, "", "ServiceUnavailable",
         "cannot reach the game backend: no whole answer within 5000 ms"},
        {"refused", FetchEnd::Unreachable, 0, "", "ServiceUnavailable",
         "cannot reach the game backend: cannot connect"},
        {"over the cap", FetchEnd::TooLarge, 0, "", "BadResponse",
         "the game backend's answer was refused: it is over 1024 KiB"},
        {"not JSON", FetchEnd::Answered, 200, "<html>", "BadResponse", nullptr},
        {"proxy without its server", FetchEnd::Answered, 502, "Bad Gateway", "ServiceUnavailable",
         "the game backend is unavailable (HTTP 502)"},
        {"server's error", FetchEnd::Answered, 404,
         R"({"error":{"code":"AccountNotFound","message":"no such account"}})", "AccountNotFound",
         "no such account"},
    };
    for (const FetchCase& row : cases) {
        // A new engine, client and transport for each row, so no reply or ticket carries over from
        // the row before.
        Engine engine;
        auto& client = engine.SetService<BackendClient>(std::make_unique<HttpBackendClient>(
            engine, std::make_unique<EndingTransport>(row.end, row.status, row.body)));
        Component& owner = engine.CreateObject("Manager").AddComponent<Owner>();
        std::vector<BackendError> errors;
        client.LoginWithCustomId(
            owner, {"custom-1", true, "title-1"},
            [&](const LoginResult&) { ADD_FAILURE() << row.what << ": logged in"; },
            [&](const BackendError& error) { errors.push_back(error); });
        // The transport already holds the reply here, so this proves that the client keeps it back
        // until a frame runs.
        EXPECT_TRUE(errors.empty()) << row.what << ": answered inside the call";
        engine.Frame(1.0 / 60);
        engine.Frame(1.0 / 60);
        // Exactly one error, not one per frame. The assert also stops the test before errors[0] is
        // read from an empty vector.
        ASSERT_EQ(errors.size(), 1u) << row.what;
        EXPECT_EQ(errors[0].code, row.code) << row.what;
        if (row.message) {
            EXPECT_EQ(errors[0].message, row.message) << row.what;
        }
    }
}

TEST(FetchReply, AWholeAnswerLogsInAndTheNextRequestCarriesItsTicket) {
    const std::string ticket(64, 'a');
    Engine engine;
    auto transport = std::make_unique<EndingTransport>(
        FetchEnd::Answered, 200,
        R"({"sessionTicket":")" + ticket + R"(","playerId":"P1","newlyCreated":true})");
    // Taken before the move below. The move hands over ownership but the object stays where it is,
    // so the reference holds while the client keeps its transport.
    EndingTransport& sent = *transport;
    auto& client = engine.SetService<BackendClient>(
        std::make_unique<HttpBackendClient>(engine, std::move(transport)));
    Component& owner = engine.CreateObject("Manager").AddComponent<Owner>();
    std::vector<std::string> players;
    client.LoginWithCustomId(
        owner, {"custom-1", true, "title-1"},
        [&](const LoginResult& result) { players.push_back(result.playerId); },
        [&](const BackendError& error) { ADD_FAILURE() << error.report; });
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    // Stops here if the login failed, since the ticket check below depends on it.
    ASSERT_EQ(players, std::vector<std::string>{"P1"});
    client.UpdateStatistics(owner, {{"TotalScore", 7, 0}}, {}, {});
    // No frame runs after UpdateStatistics, so the request must be posted inside the call. The
    // login goes out with an empty ticket, the second request with the 64 characters from the
    // login's answer.
    EXPECT_EQ(sent.tickets, (std::vector<std::string>{"", ticket}));
}

}  // namespace
