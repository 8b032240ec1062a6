#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/service.h"

namespace engine {

// One stored value with its key; the variant says its type.
struct PrefsEntry {
    using Value = std::variant<std::string, std::int32_t>;
    std::string key;
    Value value;

    bool operator==(const PrefsEntry&) const = default;
};

// A value as the store holds it, whoever wrote it: its type and its bytes (a number's as its
// decimal text). Another program may have stored a type the game never writes.
struct StoredValue {
    enum class Type { Missing, Text, Integer, Real, Blob, Null };
    Type type = Type::Missing;
    std::string bytes;

    bool operator==(const StoredValue&) const = default;
};

// "missing", "text", "integer", "real", "blob" or "null", for log lines.
std::string_view TypeName(StoredValue::Type type);

// What a read-modify-write leaves: `text` under the key and, when `asideKey` is set, the value
// found before it under `asideKey`, unchanged in type and bytes. A different value kept there
// earlier is not lost: it moves first to "asideKey.1" (or the first free number).
struct TextUpdate {
    std::string text;
    std::string asideKey;
};

// Where the value under `asideKey` (as `read` gives each key) moves before `found` takes its
// place; "" when it need not move (nothing there, or `found` itself).
std::string EarlierAsideKey(const std::string& asideKey, const StoredValue& found,
                            const std::function<StoredValue(const std::string&)>& read);

// Strings and 32-bit integers by key, kept across runs. One value per key, and it has a type:
// a set replaces whatever the key held, of either type, and a read of the other type gives
// the default (an integer is never read back as its digits, nor a text as a number).
// Keys and texts are byte strings: any bytes round-trip, NUL and invalid UTF-8 included.
class PrefsStore : public Service {
  public:
    // The text under `key`; `fallback` when the key is missing or holds an integer.
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    // Stores `value` under `key`; it is durable when this returns true. False (and an error
    // line) only when the store could not write.
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    // The integer under `key`; `fallback` when the key is missing or holds a text.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    // As SetString, for an integer.
    virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
    // True when the key holds a value of either type.
    virtual bool HasKey(std::string_view key) const = 0;
    // Removes the key if present; true once that is durable, whether or not it was there.
    virtual bool DeleteKey(std::string_view key) = 0;
    // Removes every key; durable when it returns true.
    virtual bool DeleteAll() = 0;
    // Every key with its value, in byte order of the keys: what a run starts from.
    virtual std::vector<PrefsEntry> Entries() const = 0;
    // What `key` holds, of any type.
    virtual StoredValue GetStored(std::string_view key) const = 0;
    // Reads `key` and stores what `update` makes of it in one transaction: no other write, from
    // this process or another, comes between the read and the write. `update` only computes;
    // it may run again when the store retries. Durable when this returns true.
    virtual bool UpdateText(std::string_view key,
                            const std::function<TextUpdate(const StoredValue&)>& update) = 0;
    // Every write is already durable when it returns; this only tidies the store's files.
    virtual bool Flush() = 0;
};

}  // namespace engine
