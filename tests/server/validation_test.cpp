// Each rule of the protocol, broken alone: the answer names the rule, and nothing of the
// request is written.
#include <gtest/gtest.h>

#include "server/backend_process.h"

namespace servertest {
namespace {

struct Row {
    const char* what;
    const char* path;
    std::string body;  // raw, so that rows can be what JSON cannot carry
    int status;
    const char* code;
};

// Adds the title to a body that must be an object, and returns it as text. Taking the body by
// value leaves the caller's copy as it was.
std::string WithTitle(Json body) {
    body["titleId"] = kTitle;
    return body.dump();
}

// Builds key0, key1 and so on, all distinct, so that none is merged away: 17 gives key0 to key16,
// one above the limit.
Json ManyKeys(size_t count) {
    Json data = Json::object();
    for (size_t i = 0; i < count; ++i) data["key" + std::to_string(i)] = "v";
    return data;
}

Json ManyStatistics(size_t count) {
    Json statistics = Json::array();
    for (size_t i = 0; i < count; ++i)
        statistics.push_back({{"name", "Stat" + std::to_string(i)}, {"value", 1}});
    return statistics;
}

// Both parameters are Json, not a number and a string, so that a row can pass a wrong type, such
// as the text "99" or the fraction 99.5.
Json Statistic(Json value, Json name = "TotalScore") {
    return {{"statistics", {{{"name", name}, {"value", value}}}}};
}

Json Range(Json start, Json count) {
    return {{"statistic", "TotalScore"}, {"startPosition", start}, {"maxResults", count}};
}

// Logs in one player and gives them a name, a data key and a score, so that a refused request
// which wrote something after all would differ from the saved state.
class Validation : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(server.Started());
        player = LogIn(server, "validated-player");
        ASSERT_EQ(Call("/v1/player/display-name", {{"displayName", "Before"}}).status, 200);
        ASSERT_EQ(Call("/v1/player/data/update", {{"data", {{"GameData", "old"}}}}).status, 200);
        ASSERT_EQ(Call("/v1/player/statistics/update", Statistic(10)).status, 200);
        before = State();
    }

    Answer Call(const char* path, const Json& body) {
        return server.PostRaw(path, WithTitle(body), "Bearer " + player.ticket);
    }

    // What the player's writes can change: their data and their leaderboard row.
    Json State() {
        // The two bodies form one array, so a single comparison covers both. No keys are named,
        // which asks for all the data, and 100 is the longest board page allowed; the board row
        // also carries the display name.
        return {Call("/v1/player/data/get", Json::object()).body,
                Call("/v1/leaderboard/get", Range(0, 100)).body};
    }

    // The database belongs to the base class, so it is built before this server and dropped after
    // the server object is gone.
    BackendProcess server{db};
    Player player;
    Json before;
};

TEST_P(Validation, EachBrokenRuleIsRefusedByNameAndWritesNothing) {
    // 32769 bytes, one above the limit for a value, yet the whole body stays under 64 KiB, so the
    // value rule must answer and not the body limit.
    const std::string bigValue(32 * 1024 + 1, 'v');
    // Many rows sit just past a limit: 33 characters, 17 keys, 65 bytes, 101 results, and
    // 2147483648, one above the largest signed 32-bit value. Bodies that pair good entries with a
    // bad one check that the good ones are not written either; a score of 99 would beat the stored
    // 10 and show up on the board.
    const Row rows[] = {
        {"not JSON", "/v1/player/data/update", "{\"data\":", 400, "MalformedRequest"},
        {"not an object", "/v1/player/data/update", "[]", 400, "MalformedRequest"},
        {"nested deeper than any stack", "/v1/player/data/update",
         std::string(30000, '[') + std::string(30000, ']'), 400, "MalformedRequest"},
        {"no title", "/v1/player/data/update", R"({"data":{"a":"b"}})", 400, "MalformedRequest"},
        {"short title", "/v1/player/data/update", R"({"titleId":"Orbit","data":{"a":"b"}})", 400,
         "InvalidTitleId"},
        {"body above 64 KiB", "/v1/player/data/update",
         WithTitle({{"data", {{"GameData", std::string(65 * 1024, 'v')}}}}), 413, "BodyTooLarge"},

        {"no name", "/v1/player/display-name", WithTitle(Json::object()), 400, "MalformedRequest"},
        {"name a number", "/v1/player/display-name", WithTitle({{"displayName", 5}}), 400,
         "MalformedRequest"},
        {"empty name", "/v1/player/display-name", WithTitle({{"displayName", ""}}), 400,
         "InvalidDisplayName"},
        {"33 characters", "/v1/player/display-name",
         WithTitle({{"displayName", std::string(33, 'a')}}), 400, "InvalidDisplayName"},
        {"control character", "/v1/player/display-name", WithTitle({{"displayName", "Ann\n"}}), 400,
         "InvalidDisplayName"},
        {"bidi override", "/v1/player/display-name",
         WithTitle({{"displayName",
                     "\u202E"
                     "nnA"}}),
         400, "InvalidDisplayName"},
        {"bytes not UTF-8", "/v1/player/display-name",
         "{\"titleId\":\"OrbitTitle\",\"displayName\":\"A\xff\"}", 400, "MalformedRequest"},

        {"data not an object", "/v1/player/data/update", WithTitle({{"data", "GameData"}}), 400,
         "MalformedRequest"},
        {"17 keys", "/v1/player/data/update", WithTitle({{"data", ManyKeys(17)}}), 400,
         "TooManyKeys"},
        {"empty key", "/v1/player/data/update", WithTitle({{"data", {{"", "v"}}}}), 400,
         "InvalidKey"},
        {"65-byte key", "/v1/player/data/update",
         WithTitle({{"data", {{std::string(65, 'k'), "v"}}}}), 400, "InvalidKey"},
        {"key with a blank", "/v1/player/data/update", WithTitle({{"data", {{"Game Data", "v"}}}}),
         400, "InvalidKey"},
        {"value above 32 KiB", "/v1/player/data/update",
         WithTitle({{"data", {{"GameData", bigValue}}}}), 400, "InvalidValue"},
        {"value a number", "/v1/player/data/update", WithTitle({{"data", {{"GameData", 1}}}}), 400,
         "MalformedRequest"},
        {"good keys beside a bad one", "/v1/player/data/update",
         WithTitle({{"data", {{"GameData", "new"}, {"More", "x"}, {"bad key", "x"}}}}), 400,
         "InvalidKey"},

        {"keys not an array", "/v1/player/data/get", WithTitle({{"keys", "GameData"}}), 400,
         "MalformedRequest"},
        {"key not a string", "/v1/player/data/get", WithTitle({{"keys", {1}}}), 400,
         "MalformedRequest"},
        {"empty key asked for", "/v1/player/data/get", WithTitle({{"keys", {""}}}), 400,
         "InvalidKey"},
        {"17 keys asked for", "/v1/player/data/get",
         WithTitle({{"keys", Json(std::vector<std::string>(17, "GameData"))}}), 400, "TooManyKeys"},

        {"statistics not an array", "/v1/player/statistics/update",
         WithTitle({{"statistics", {{"name", "TotalScore"}, {"value", 99}}}}), 400,
         "MalformedRequest"},
        {"17 statistics", "/v1/player/statistics/update",
         WithTitle({{"statistics", ManyStatistics(17)}}), 400, "TooManyKeys"},
        {"empty name", "/v1/player/statistics/update", WithTitle(Statistic(99, "")), 400,
         "InvalidStatistic"},
        {"above 32 bits", "/v1/player/statistics/update", WithTitle(Statistic(2147483648LL)), 400,
         "InvalidStatistic"},
        {"below 32 bits", "/v1/player/statistics/update", WithTitle(Statistic(-2147483649LL)), 400,
         "InvalidStatistic"},
        {"not whole", "/v1/player/statistics/update", WithTitle(Statistic(99.5)), 400,
         "InvalidStatistic"},
        {"a string", "/v1/player/statistics/update", WithTitle(Statistic("99")), 400,
         "MalformedRequest"},
        {"good statistic beside a bad one", "/v1/player/statistics/update",
         WithTitle({{"statistics",
                     {{{"name", "TotalScore"}, {"value", 99}}, {{"name", ""}, {"value", 1}}}}}),
         400, "InvalidStatistic"},

        {"start below 0", "/v1/leaderboard/get", WithTitle(Range(-1, 10)), 400, "InvalidRange"},
        {"no results", "/v1/leaderboard/get", WithTitle(Range(0, 0)), 400, "InvalidRange"},
        {"101 results", "/v1/leaderboard/get", WithTitle(Range(0, 101)), 400, "InvalidRange"},
        {"count a string", "/v1/leaderboard/get", WithTitle(Range(0, "10")), 400,
         "MalformedRequest"},

        {"no such path", "/v1/player/nothing", WithTitle(Json::object()), 404, "NotFound"},
    };
    // The state is compared after each row, so the first failure names the request that wrote
    // something; later rows would fail too, as before is not taken anew.
    for (const Row& row : rows) {
        const Answer answer = server.PostRaw(row.path, row.body, "Bearer " + player.ticket);
        EXPECT_EQ(answer.status, row.status) << row.what;
        EXPECT_EQ(answer.Code(), row.code) << row.what;
        EXPECT_EQ(State(), before) << row.what;
    }
}

// The other side of the limits above: these requests go right up to a limit and must pass. Just
// the status is compared here, so the code column stays empty.
TEST_P(Validation, EachLimitItselfIsAllowed) {
    // The rows share one player. GameData is stored already, so the 16 keys make 17 in storage and
    // the next row adds another: the limit counts the keys of one request, not the player's. The
    // lowest score, far below the stored 10, must still be answered with 200.
    const Row rows[] = {
        {"32 characters of two bytes", "/v1/player/display-name",
         WithTitle({{"displayName",
                     [] {
                         std::string name;
                         // 32 times two bytes make 64, so a server that counted bytes rather than
                         // characters would refuse this name.
                         for (int i = 0; i < 32; ++i) name += "\u00e9";
                         return name;
                     }()}}),
         200, ""},
        {"16 keys", "/v1/player/data/update", WithTitle({{"data", ManyKeys(16)}}), 200, ""},
        {"64-byte key", "/v1/player/data/update",
         WithTitle({{"data", {{std::string(64, 'k'), "v"}}}}), 200, ""},
        {"32 KiB value", "/v1/player/data/update",
         WithTitle({{"data", {{"GameData", std::string(32 * 1024, 'v')}}}}), 200, ""},
        {"lowest value", "/v1/player/statistics/update", WithTitle(Statistic(-2147483648LL)), 200,
         ""},
        {"highest value", "/v1/player/statistics/update", WithTitle(Statistic(2147483647)), 200,
         ""},
        {"100 results", "/v1/leaderboard/get", WithTitle(Range(0, 100)), 200, ""},
    };
    for (const Row& row : rows) {
        const Answer answer = server.PostRaw(row.path, row.body, "Bearer " + player.ticket);
        EXPECT_EQ(answer.status, row.status) << row.what << ": " << answer.body.dump();
    }
}

// The length of 10 given with the first value keeps the six bytes after the NUL, which a plain C
// string would lose.
TEST_P(Validation, StoredTextsComeBackByteForByteWhateverTheyHold) {
    // Keys with what quoting must carry; values with a NUL, accents and an emoji.
    const Json data = {{"a\"b", std::string("nul\0inside", 10)},
                       {"c\\d", "\u00e9t\u00e9 \U0001F680"},
                       {"e,f", "{\"Coins\":1}"},
                       {"{g}", ""},
                       {"NULL", "NULL"}};
    ASSERT_EQ(Call("/v1/player/data/update", {{"data", data}}).status, 200);
    // In byte order of the keys, which the object's own order is.
    Json sent = Json::array();
    // A key that is not stored is asked for first; the answer must leave it out, without an error
    // or an empty entry.
    Json keys = {"missing"};
    for (const auto& [key, value] : data.items()) {
        sent.push_back({{"key", key}, {"value", value}});
        keys.push_back(key);
    }
    EXPECT_EQ(Call("/v1/player/data/get", {{"keys", keys}}).body["data"], sent);
    // Naming no keys returns everything, the GameData from SetUp included. It goes to the front
    // because G sorts before N, the first byte of NULL, and capitals sort before small letters.
    sent.insert(sent.begin(), Json{{"key", "GameData"}, {"value", "old"}});
    EXPECT_EQ(Call("/v1/player/data/get", Json::object()).body["data"], sent);
}

// Separate from Validation, whose setup logs a player in and writes for them; the test here needs
// a server with no accounts yet.
class LoginValidation : public StoreTest {};

TEST_P(LoginValidation, EachBrokenRuleOfALoginIsRefusedByName) {
    BackendProcess server(db);
    ASSERT_TRUE(server.Started());
    // A complete, valid login. Rows made from it by with and without differ in one field, so the
    // answer can be blamed on that field.
    const Json good = {{"titleId", kTitle}, {"customId", "custom-1"}, {"createAccount", true}};
    auto with = [&](const char* field, Json value) {
        Json body = good;
        body[field] = value;
        return body.dump();
    };
    auto without = [&](const char* field) {
        Json body = good;
        body.erase(field);
        return body.dump();
    };
    const Json device = {{"titleId", kTitle},
                         {"deviceId", "device-1"},
                         {"deviceName", "Phone"},
                         {"os", "Android 14"},
                         {"createAccount", true}};
    Json noDeviceName = device;
    noDeviceName.erase("deviceName");
    // Complete but for its service name, which the server must not know; the expected answer is
    // MalformedRequest, the same as for a missing field.
    const Json service = {{"titleId", kTitle},
                          {"gameServiceId", "service-1"},
                          {"service", "Arcade"},
                          {"createAccount", true}};
    // Two ids sit outside the allowed length on either side, at 5 and 129 bytes. The last row
    // breaks no format rule: custom-1 has no account and createAccount is false, hence 404 rather
    // than 400.
    const Row rows[] = {
        {"5-byte id", "/v1/login/custom-id", with("customId", "abcde"), 400, "InvalidId"},
        {"129-byte id", "/v1/login/custom-id", with("customId", std::string(129, 'i')), 400,
         "InvalidId"},
        {"id with a blank", "/v1/login/custom-id", with("customId", "custom 1"), 400, "InvalidId"},
        {"id a number", "/v1/login/custom-id", with("customId", 123456), 400, "MalformedRequest"},
        {"no createAccount", "/v1/login/custom-id", without("createAccount"), 400,
         "MalformedRequest"},
        {"createAccount a text", "/v1/login/custom-id", with("createAccount", "yes"), 400,
         "MalformedRequest"},
        {"no title", "/v1/login/custom-id", without("titleId"), 400, "MalformedRequest"},
        {"129-byte title", "/v1/login/custom-id", with("titleId", std::string(129, 't')), 400,
         "InvalidTitleId"},
        {"no device name", "/v1/login/device", noDeviceName.dump(), 400, "MalformedRequest"},
        {"unknown game service", "/v1/login/game-service", service.dump(), 400, "MalformedRequest"},
        {"no account, none to make", "/v1/login/custom-id", with("createAccount", false), 404,
         "AccountNotFound"},
    };
    // No ticket is sent, as a login is what hands one out.
    for (const Row& row : rows) {
        const Answer answer = server.PostRaw(row.path, row.body);
        EXPECT_EQ(answer.status, row.status) << row.what;
        EXPECT_EQ(answer.Code(), row.code) << row.what;
    }
    // None of them made the account.
    EXPECT_TRUE(LogIn(server, "custom-1").newlyCreated);
}

INSTANTIATE_FOR_EVERY_STORE(LoginValidation);
// Each test of the suite runs twice, under names such as
// Store/Validation.EachLimitItselfIsAllowed/Sqlite.
INSTANTIATE_FOR_EVERY_STORE(Validation);

}  // namespace
}  // namespace servertest
