/*
 * Carries out the writes and reads of a logged-in player's name, user data and statistics. Each
 * method checks the whole body and gathers its entries before its single call to the store, so a
 * bad last entry leaves the earlier ones unwritten. The player always comes from the session,
 * never from the body.
 */
#include "protocol/backend_wire.h"
#include "server/api_error.h"
#include "server/operations.h"
#include "server/validation.h"

namespace backend {

namespace {

// The message spells the limit out as 16, so it must change together with kMaxKeysPerRequest.
// Callers run this before their loops, which bounds the work a request can ask for.
void CheckKeyCount(size_t count) {
    if (count > kMaxKeysPerRequest)
        throw ApiError(400, wire::code::kTooManyKeys, "at most 16 keys a request");
}

}  // namespace

std::string Operations::SetDisplayName(const Json& body, const Session& session) {
    const std::string& name = RequiredString(body, wire::field::kDisplayName);
    CheckDisplayName(name);
    store_.SetDisplayName(session.playerId, name);
    return Dump({{wire::field::kDisplayName, name}});
}

std::string Operations::UpdateUserData(const Json& body, const Session& session) {
    const Json& data = RequiredObject(body, wire::field::kData);
    CheckKeyCount(data.size());
    KeyValues entries;
    for (const auto& [key, value] : data.items()) {
        CheckDataKey(key);
        if (!value.is_string())
            throw ApiError::Malformed("the value of every key of " + Quoted(wire::field::kData) +
                                      " must be a string");
        // Borrows the string inside the body instead of copying it; the type test above must come
        // first, because get_ref throws on any other type.
        const auto& text = value.get_ref<const std::string&>();
        CheckDataValue(text);
        entries.emplace_back(key, text);
    }
    // False is the store's sign that the quota would be passed. The message gives the limit in
    // whole KiB: 262144 bytes read as 256.
    if (!store_.UpdateUserData(session.playerId, entries, userDataQuotaBytes_))
        throw ApiError(400, wire::code::kUserDataQuotaExceeded,
                       "a player's user data is at most " +
                           std::to_string(userDataQuotaBytes_ / 1024) +
                           " KiB in all, keys and values");
    return "{}";
}

std::string Operations::GetUserData(const Json& body, const Session& session) {
    // Stays without a value when the body names no keys, whereas an empty array gives an empty
    // list; the store receives the two as different requests.
    std::optional<std::vector<std::string>> keys;
    if (const Json* wanted = OptionalArray(body, wire::field::kKeys)) {
        CheckKeyCount(wanted->size());
        keys.emplace();
        for (const Json& key : *wanted) {
            if (!key.is_string())
                throw ApiError::Malformed("every entry of " + Quoted(wire::field::kKeys) +
                                          " is a string");
            CheckDataKey(key.get_ref<const std::string&>());
            keys->push_back(key.get<std::string>());
        }
    }
    // Made an array from the start, so a player with no matching data gets an empty list instead
    // of null.
    Json data = Json::array();
    for (const auto& [key, value] : store_.GetUserData(session.playerId, keys))
        data.push_back({{wire::field::kKey, key}, {wire::field::kValue, value}});
    return Dump({{wire::field::kData, std::move(data)}});
}

std::string Operations::UpdateStatistics(const Json& body, const Session& session) {
    const Json& statistics = RequiredArray(body, wire::field::kStatistics);
    CheckKeyCount(statistics.size());
    std::vector<StatisticValue> values;
    for (const Json& statistic : statistics) {
        if (!statistic.is_object())
            throw ApiError::Malformed("every entry of " + Quoted(wire::field::kStatistics) +
                                      " is an object");
        const std::string& name = RequiredString(statistic, wire::field::kName);
        CheckStatisticName(name);
        const std::optional<std::int64_t> value = RequiredInteger(statistic, wire::field::kValue);
        // A missing result and one out of range share this error. The test must precede the cast
        // below: 2147483647 passes, while 2147483648 wouldn't fit in 32 bits.
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            throw ApiError(400, wire::code::kInvalidStatistic,
                           "statistic values are whole numbers of 32 bits (signed)");
        values.push_back({name, static_cast<std::int32_t>(*value)});
    }
    // Statistics are written under the session's title as well as the player, unlike the name and
    // user data, which go by player id alone.
    store_.UpdateStatistics(session.playerId, session.titleId, values);
    return "{}";
}

}  // namespace backend
