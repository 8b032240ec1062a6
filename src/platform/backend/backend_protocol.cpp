/*
 * Turns backend requests into JSON texts and answer bodies into checked results. Each wire record
 * is a small struct whose Members lists its fields for the serializer's visitor; the top-level
 * request records refer to the caller's data, while answer records own what was parsed. Going out,
 * a body function wraps its arguments in a record and serializes it, or drives the writer by hand
 * where the member names are themselves data. Coming in, a reader parses into an answer record,
 * takes the mandatory members through Required and throws json::JsonError for a broken answer;
 * ReadError returns nullopt instead. No state is kept between calls.
 */
#include "platform/backend/backend_protocol.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/json/json.h"
#include "protocol/backend_wire.h"

namespace engine::protocol {

namespace {

namespace field = wire::field;

// Holds a reference, so the record must not outlive the request; LoginBody builds and serializes
// it within one expression. The referred members are const and go through WriteOnly, as this
// record is never parsed into.
struct CustomIdBody {
    const CustomIdLogin& r;
    template <class V>
    void Members(V& v) {
        v.WriteOnly(field::kTitleId, r.titleId);
        v.WriteOnly(field::kCustomId, r.customId);
        v.WriteOnly(field::kCreateAccount, r.createAccount);
    }
};

// Two members with similar names part here: androidDeviceId goes out under kDeviceId,
// androidDevice under kDeviceName.
struct DeviceBody {
    const AndroidDeviceLogin& r;
    template <class V>
    void Members(V& v) {
        v.WriteOnly(field::kTitleId, r.titleId);
        v.WriteOnly(field::kDeviceId, r.androidDeviceId);
        v.WriteOnly(field::kDeviceName, r.androidDevice);
        v.WriteOnly(field::kOs, r.os);
        v.WriteOnly(field::kCreateAccount, r.createAccount);
    }
};

struct GameServiceBody {
    const GameServiceLogin& r;
    template <class V>
    void Members(V& v) {
        v.WriteOnly(field::kTitleId, r.titleId);
        v.WriteOnly(field::kGameServiceId, r.playerId);
        v.WriteOnly(field::kService, r.service);
        v.WriteOnly(field::kCreateAccount, r.createAccount);
    }
};

struct TitleOnlyBody {
    const std::string& titleId;
    template <class V>
    void Members(V& v) {
        v.WriteOnly(field::kTitleId, titleId);
    }
};

struct DisplayNameRequestBody {
    const std::string& titleId;
    const std::string& displayName;
    template <class V>
    void Members(V& v) {
        v.WriteOnly(field::kTitleId, titleId);
        v.WriteOnly(field::kDisplayName, displayName);
    }
};

// Owns a copy of the name, unlike the request records around it, which refer to the caller's
// strings.
struct StatisticBody {
    std::string name;
    int32_t value = 0;
    template <class V>
    void Members(V& v) {
        v(field::kName, name);
        v(field::kValue, value);
    }
};

struct StatisticsRequestBody {
    const std::string& titleId;
    std::vector<StatisticBody> statistics;
    template <class V>
    void Members(V& v) {
        v.WriteOnly(field::kTitleId, titleId);
        v.WriteOnly(field::kStatistics, statistics);
    }
};

// The query's showDisplayName and showOrigination are not sent; ReadLeaderboard applies them to
// the answer.
struct LeaderboardRequestBody {
    const std::string& titleId;
    const LeaderboardQuery& q;
    template <class V>
    void Members(V& v) {
        v.WriteOnly(field::kTitleId, titleId);
        v.WriteOnly(field::kStatistic, q.statistic);
        v.WriteOnly(field::kStartPosition, q.startPosition);
        v.WriteOnly(field::kMaxResults, q.maxResults);
    }
};

// The members are optional so that a missing one can be told from a real false or an empty string;
// ReadLogin refuses the answer if one is absent.
struct LoginAnswer {
    std::optional<std::string> playerId;
    std::optional<bool> newlyCreated;
    std::optional<std::string> sessionTicket;
    template <class V>
    void Members(V& v) {
        v(field::kPlayerId, playerId);
        v(field::kNewlyCreated, newlyCreated);
        v(field::kSessionTicket, sessionTicket);
    }
};

struct DisplayNameAnswer {
    std::optional<std::string> displayName;
    template <class V>
    void Members(V& v) {
        v(field::kDisplayName, displayName);
    }
};

struct DataEntry {
    std::optional<std::string> key;
    std::optional<std::string> value;
    template <class V>
    void Members(V& v) {
        v(field::kKey, key);
        v(field::kValue, value);
    }
};

// An empty list is a valid answer and gives no data; a missing list leaves the optional empty, and
// ReadUserData throws.
struct UserDataAnswer {
    std::optional<std::vector<DataEntry>> data;
    template <class V>
    void Members(V& v) {
        v(field::kData, data);
    }
};

// Position, value and player id are mandatory, so they are optionals for Required to check. The
// two plain strings may be missing from an entry, and then stay empty.
struct EntryAnswer {
    std::optional<int32_t> position;
    std::optional<int32_t> value;
    std::optional<std::string> playerId;
    std::string displayName;
    std::string origination;
    template <class V>
    void Members(V& v) {
        v(field::kPosition, position);
        v(field::kValue, value);
        v(field::kPlayerId, playerId);
        v(field::kDisplayName, displayName);
        v(field::kOrigination, origination);
    }
};

struct LeaderboardAnswer {
    std::optional<std::vector<EntryAnswer>> entries;
    template <class V>
    void Members(V& v) {
        v(field::kEntries, entries);
    }
};

// Lists no members, so parsing into it checks the body itself and asks for no particular content.
struct NothingAnswer {
    template <class V>
    void Members(V&) {}
};

// Only the code is mandatory: an error without a message is still reported, with an empty text.
struct ErrorObject {
    std::optional<std::string> code;
    std::string message;
    template <class V>
    void Members(V& v) {
        v(field::kCode, code);
        v(field::kMessage, message);
    }
};

struct ErrorAnswer {
    std::optional<ErrorObject> error;
    template <class V>
    void Members(V& v) {
        v(field::kError, error);
    }
};

// Moves the value out, so call it once for each member: afterwards the optional still counts as
// filled but its content is spent. `name` is used only in the fault, where it tells which member
// was absent.
template <class T>
T Required(std::optional<T>& member, const std::string& name) {
    if (!member) throw json::JsonError(name, "missing");
    return std::move(*member);
}

// A ticket goes back into a header line: printable ASCII only.
// 256 bits as 64 hex digits: anything else is no ticket of the protocol's, and could carry
// what has no place in a header.
bool UsableTicket(const std::string& ticket) {
    constexpr size_t kDigits = 64;
    // The length is tested first, then every character, in either letter case. 63 digits fail on
    // length; 64 characters with a space or a line break among them fail on content.
    return ticket.size() == kDigits && std::all_of(ticket.begin(), ticket.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

}  // namespace

std::string LoginBody(const CustomIdLogin& request) {
    return json::ToJson(CustomIdBody{request});
}

std::string LoginBody(const AndroidDeviceLogin& request) {
    return json::ToJson(DeviceBody{request});
}

std::string LoginBody(const GameServiceLogin& request) {
    return json::ToJson(GameServiceBody{request});
}

std::string DisplayNameBody(const std::string& titleId, const std::string& displayName) {
    return json::ToJson(DisplayNameRequestBody{titleId, displayName});
}

std::string UserDataUpdateBody(const std::string& titleId, const UserData& data) {
    // An object of key to value: the serializer's records have fixed member names.
    std::string out;
    // The writer appends to `out`, so `out` must outlive it and is complete only after the last
    // EndObject.
    json::Writer writer(out);
    writer.BeginObject();
    writer.Key(field::kTitleId);
    writer.String(titleId);
    writer.Key(field::kData);
    writer.BeginObject();
    // The pairs go out in the order `data` holds them. A single pair a, 1 gives an inner object
    // {"a":"1"}; no pairs give an empty inner object. Reading is not the mirror of this:
    // ReadUserData expects a list of key and value records.
    for (const auto& [key, value] : data) {
        writer.Key(key);
        writer.String(value);
    }
    writer.EndObject();
    writer.EndObject();
    return out;
}

std::string UserDataGetBody(const std::string& titleId) {
    return json::ToJson(TitleOnlyBody{titleId});
}

std::string StatisticsBody(const std::string& titleId,
                           const std::vector<StatisticUpdate>& updates) {
    // The record refers to titleId but fills its own list, so the updates are copied into it one
    // by one before it is serialized.
    StatisticsRequestBody body{titleId, {}};
    for (const StatisticUpdate& update : updates)
        body.statistics.push_back({update.name, update.value});
    return json::ToJson(body);
}

std::string LeaderboardBody(const std::string& titleId, const LeaderboardQuery& query) {
    return json::ToJson(LeaderboardRequestBody{titleId, query});
}

// Returns a session only when all three members are present and the ticket has the right form;
// otherwise it throws, so the caller never stores half a login.
Session ReadLogin(std::string_view body) {
    LoginAnswer answer;
    json::FromJson(body, answer);
    Session session;
    session.login.playerId = Required(answer.playerId, field::kPlayerId);
    session.login.newlyCreated = Required(answer.newlyCreated, field::kNewlyCreated);
    session.ticket = Required(answer.sessionTicket, field::kSessionTicket);
    // Checked before the session leaves this function, because the client later sends the ticket
    // in a header as it stands. The fault names the member but does not repeat the ticket.
    if (!UsableTicket(session.ticket))
        throw json::JsonError(field::kSessionTicket, "not a session ticket of 64 hex digits");
    return session;
}

std::string ReadDisplayName(std::string_view body) {
    DisplayNameAnswer answer;
    json::FromJson(body, answer);
    return Required(answer.displayName, field::kDisplayName);
}

UserData ReadUserData(std::string_view body) {
    UserDataAnswer answer;
    json::FromJson(body, answer);
    std::vector<DataEntry> entries = Required(answer.data, field::kData);
    UserData data;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The path of the entry, for faults: the third entry gives kData followed by "[2].", to
        // which the member's name is added.
        const std::string at = std::string(field::kData) + "[" + std::to_string(i) + "].";
        // The key is taken in a statement of its own, so an entry lacking both members is reported
        // for its key. One bad entry fails the whole read, and the entries already gathered are
        // dropped.
        std::string key = Required(entries[i].key, at + field::kKey);
        data.emplace_back(std::move(key), Required(entries[i].value, at + field::kValue));
    }
    return data;
}

std::vector<LeaderboardEntry> ReadLeaderboard(std::string_view body,
                                              const LeaderboardQuery& query) {
    LeaderboardAnswer answer;
    json::FromJson(body, answer);
    std::vector<EntryAnswer> entries = Required(answer.entries, field::kEntries);
    std::vector<LeaderboardEntry> rows;
    rows.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EntryAnswer& e = entries[i];
        const std::string at = std::string(field::kEntries) + "[" + std::to_string(i) + "].";
        LeaderboardEntry row;
        row.position = Required(e.position, at + field::kPosition);
        row.value = Required(e.value, at + field::kValue);
        row.playerId = Required(e.playerId, at + field::kPlayerId);
        // Parts that were not asked for are dropped here even when the server sent them. If asked
        // for but missing from the entry, they are empty too and raise no fault.
        if (query.showDisplayName) row.displayName = std::move(e.displayName);
        if (query.showOrigination) row.origination = std::move(e.origination);
        rows.push_back(std::move(row));
    }
    return rows;
}

void ReadNothing(std::string_view body) {
    NothingAnswer answer;
    json::FromJson(body, answer);
}

// Runs on replies that have already failed, so a body that is not the expected JSON is no further
// fault: nullopt lets the caller judge by the HTTP status instead.
std::optional<ServerError> ReadError(std::string_view body) {
    ErrorAnswer answer;
    try {
        json::FromJson(body, answer);
    } catch (const json::JsonError&) {
        return std::nullopt;
    }
    // The order matters: each test guards the dereference in the next. An empty code counts as no
    // error object, since the caller would have nothing to tell the failure by.
    if (!answer.error || !answer.error->code || answer.error->code->empty()) return std::nullopt;
    return ServerError{std::move(*answer.error->code), std::move(answer.error->message)};
}

}  // namespace engine::protocol
