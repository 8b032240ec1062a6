// What a peer that breaks HTTP's rules, or is slow about it, is answered: each limit with its
// standard status and a close, and the connection caps, on the real process.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "server/backend_process.h"
#include "server/http/raw_peer.h"

namespace servertest {
namespace {

using namespace std::chrono_literals;

// A complete login that creates its player when needed, so the rows that send it differ only in
// their Content-Type.
std::string LoginBody() {
    return Json{{"titleId", kTitle}, {"customId", "limits-player"}, {"createAccount", true}}.dump();
}

// This header gives no length, so the server can learn the body's size only by counting the chunks
// appended after it.
std::string ChunkedPostHeader() {
    return "POST /v1/login/custom-id HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
}

// One chunk as HTTP frames it: the size in hex, the data, a line end. Chunk(8192) starts with
// "2000\r\n" and carries 8192 spaces; a size of 0 would give "0\r\n\r\n", which ends the body.
std::string Chunk(size_t size) {
    char length[16];
    std::snprintf(length, sizeof length, "%zx\r\n", size);
    return length + std::string(size, ' ') + "\r\n";
}

// One request and what it must be answered. `closes` says whether the connection must end after
// the answer or serve another request; rows answered 200 belong here too, as the accepted
// neighbours of the refused ones.
struct Refused {
    const char* what;
    std::string bytes;
    int status;
    bool closes;
};

std::vector<Refused> RefusedRequests() {
    std::string manyLines = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // With the request line and Host these make 102 lines, yet under 2 KiB in all, so the 16 KiB
    // limit cannot be what refuses them.
    for (int i = 0; i < 100; ++i) manyLines += "X-Line-" + std::to_string(i) + ": 1\r\n";
    std::string chunkedOver = ChunkedPostHeader();
    // Eight chunks would be exactly 64 KiB (65536 bytes); the ninth brings the body to 73728. No
    // closing chunk follows, so the 413 has to come while the body is still unfinished.
    for (int i = 0; i < 9; ++i) chunkedOver += Chunk(8 * 1024);
    return {
        {"a header block over 16 KiB",
         "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " + std::string(17 * 1024, 'a') + "\r\n\r\n",
         431, true},
        {"a header of 102 lines", manyLines + "\r\n", 431, true},
        // Only the header is sent: the refusal must not wait for a body it will never read.
        {"a Content-Length over 64 KiB",
         "POST /v1/login/custom-id HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/json\r\nContent-Length: 70000\r\n\r\n",
         413, true},
        {"a chunked body past 64 KiB", chunkedOver, 413, true},
        {"bytes that are not HTTP", "HELLO THERE\r\n\r\n", 400, true},
        {"a login as text/plain",
         RawRequest("POST", "/v1/login/custom-id", LoginBody(), "text/plain"), 415, false},
        {"a login as a form",
         RawRequest("POST", "/v1/login/custom-id", LoginBody(),
                    "application/x-www-form-urlencoded"),
         415, false},
        {"a login without a Content-Type",
         RawRequest("POST", "/v1/login/custom-id", LoginBody(), ""), 415, false},
        {"a login as JSON with its charset",
         RawRequest("POST", "/v1/login/custom-id", LoginBody(), "application/json; charset=utf-8"),
         200, false},
        {"the web page's read, a plain GET", RawRequest("GET", "/v1/web/leaderboard", "", ""), 200,
         false},
    };
}

class HttpLimits : public StoreTest {};

TEST_P(HttpLimits, EachBrokenRuleGetsItsStatusAndOnlyTheFatalOnesClose) {
    BackendProcess server(db);
    ASSERT_TRUE(server.Started());
    for (const Refused& row : RefusedRequests()) {
        // A new connection for each row, as an earlier row may have ended its own.
        RawPeer peer(server.Port());
        ASSERT_TRUE(peer.Connected()) << row.what;
        peer.Send(row.bytes);
        // ReadStatus() gives an optional, so a missing answer compares unequal to the status and
        // is reported for its row.
        EXPECT_EQ(peer.ReadStatus(), row.status) << row.what << "\n" << peer.LastAnswer();
        if (row.closes) {
            EXPECT_TRUE(peer.ClosedWithin(5s)) << row.what;
        } else {
            // Still good for the next request.
            peer.Send(RawRequest("GET", "/v1/web/leaderboard", "", ""));
            EXPECT_EQ(peer.ReadStatus(), 200) << row.what;
        }
    }
}

TEST_P(HttpLimits, ASlowHeaderOrBodyIs408AndAnIdleConnectionClosesQuietly) {
    BackendProcess server(
        db, {"--header-timeout", "1", "--keep-alive", "1", "--body-min-rate", "100000"});
    ASSERT_TRUE(server.Started());
    struct Slow {
        const char* what;
        std::string bytes;
    };
    // Both rows stop short for good: the first never reaches the blank line that ends a header,
    // the second sends 100 of the 1000 bytes it promised. Only a time limit can end either.
    const Slow rows[] = {
        {"half a header", "GET /v1/web/leaderboard HTTP/1.1\r\nHost: 127."},
        {"a header and a tenth of its body",
         "POST /v1/login/custom-id HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/json\r\nContent-Length: 1000\r\n\r\n" +
             std::string(100, ' ')},
    };
    for (const Slow& row : rows) {
        RawPeer peer(server.Port());
        peer.Send(row.bytes);
        EXPECT_EQ(peer.ReadStatus(), 408) << row.what;
        EXPECT_TRUE(peer.ClosedWithin(5s)) << row.what;
    }
    // One whole request is answered first, so the connection is between requests when its
    // keep-alive runs out. That is what sets this close apart from the 408 cases above.
    RawPeer idle(server.Port());
    idle.Send(RawRequest("GET", "/v1/web/leaderboard", "", ""));
    EXPECT_EQ(idle.ReadStatus(), 200);
    EXPECT_TRUE(idle.ClosedWithin(5s));
    // ClosedWithin() leaves what it read in the peer's buffer, so an answer sent just before the
    // close would be found here. The connection is already closed, so there is nothing to wait
    // for.
    EXPECT_EQ(idle.ReadStatus(0ms), std::nullopt) << "an idle close sends nothing";
}

TEST_P(HttpLimits, ConnectionsBeyondEitherCapAreClosedAtOnceAndCountedInOneLine) {
    // The small caps are reached with few peers, and the longer keep-alive is there to stop the
    // held connections from idling out while later ones are counted against them.
    BackendProcess server(
        db, {"--max-connections", "6", "--max-connections-per-address", "3", "--keep-alive", "30"});
    ASSERT_TRUE(server.Started());
    // The peers have to stay in scope: destroying one closes its socket and would free its place
    // under both caps.
    std::vector<RawPeer> held;
    for (int i = 0; i < 3; ++i) held.emplace_back(server.Port(), "127.0.0.2");
    // A request on each makes sure the server has taken every one of them.
    for (RawPeer& peer : held) {
        peer.Send(RawRequest("GET", "/web/leaderboard.css", "", ""));
        ASSERT_EQ(peer.ReadStatus(), 200);
    }
    // Only three connections are open, half of the total cap, so the cap per address alone can
    // refuse this one.
    RawPeer overAddress(server.Port(), "127.0.0.2");
    EXPECT_TRUE(overAddress.ClosedWithin(5s)) << "a fourth connection from one address";

    RawPeer other(server.Port(), "127.0.0.1");
    other.Send(RawRequest("GET", "/v1/web/leaderboard", "", ""));
    EXPECT_EQ(other.ReadStatus(), 200) << "another address is still served";
    for (const char* address : {"127.0.0.3", "127.0.0.4"}) {
        held.emplace_back(server.Port(), address);
        held.back().Send(RawRequest("GET", "/web/leaderboard.css", "", ""));
        ASSERT_EQ(held.back().ReadStatus(), 200);
    }
    // This address has no other connection, so only the total cap can refuse it.
    RawPeer overAll(server.Port(), "127.0.0.5");
    EXPECT_TRUE(overAll.ClosedWithin(5s)) << "a seventh connection in all";

    // Each cap turned away one connection above, hence a count of 1 in both log lines looked for
    // below.
    ASSERT_EQ(server.Terminate(), 0);
    const std::string log = server.Log();
    EXPECT_NE(log.find("1 over the cap per address"), std::string::npos) << log;
    EXPECT_NE(log.find("1 over the connection cap"), std::string::npos) << log;
    EXPECT_NE(log.find("127.0.0.1 GET /v1/web/leaderboard 200 "), std::string::npos) << log;
}

TEST_P(HttpLimits, SigtermWithFiveHundredSlowConnectionsExitsAndKeepsEveryAcknowledgedWrite) {
    // Declared outside the inner block because it is compared with what a second server finds
    // after the first has gone.
    std::vector<std::string> written;
    {
        BackendProcess server(db, {"--max-connections-per-address", "1000"});
        ASSERT_TRUE(server.Started());
        const Player player = LogIn(server, "sigterm-player");
        for (int i = 0; i < 5; ++i) {
            const std::string key = "Key" + std::to_string(i);
            const Answer answer =
                server.Post("/v1/player/data/update",
                            {{"titleId", kTitle}, {"data", {{key, "kept"}}}}, player.ticket);
            if (answer.status == 200) written.push_back(key);
        }
        ASSERT_EQ(written.size(), 5u);
        std::vector<RawPeer> slow;
        for (int i = 0; i < 500; ++i) {
            slow.emplace_back(server.Port(), "127.0.1." + std::to_string(1 + i % 200));
            ASSERT_TRUE(slow.back().Connected());
            // The header breaks off inside its Host line, so the server holds 500 requests that it
            // can neither answer nor count as complete. `slow` outlives the termination below, so
            // none of them is closed from this side first.
            slow.back().Send("POST /v1/player/data/update HTTP/1.1\r\nHost: 1");
        }
        // A hang bound for the test itself; the server's own grace is 5 s.
        EXPECT_EQ(server.TerminateWithin(20s), 0) << server.Log();
    }
    BackendProcess again(db);
    ASSERT_TRUE(again.Started());
    const Player player = LogIn(again, "sigterm-player");
    const Answer stored = again.Post("/v1/player/data/get", {{"titleId", kTitle}}, player.ticket);
    ASSERT_EQ(stored.status, 200);
    // The keys Key0 to Key4 are distinct, so each acknowledged write has an entry of its own and a
    // lost one shows in the count.
    EXPECT_EQ(stored.body["data"].size(), written.size()) << stored.body.dump();
}

INSTANTIATE_FOR_EVERY_STORE(HttpLimits);

}  // namespace
}  // namespace servertest
