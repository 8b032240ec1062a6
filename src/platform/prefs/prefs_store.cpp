/*
 * Helpers shared by the stores: a printable name for a value's type, and the choice of a free key
 * for a value about to be overwritten.
 */
#include "platform/prefs/prefs_store.h"

namespace engine {

std::string_view TypeName(StoredValue::Type type) {
    switch (type) {
        case StoredValue::Type::Missing:
            return "missing";
        case StoredValue::Type::Text:
            return "text";
        case StoredValue::Type::Integer:
            return "integer";
        case StoredValue::Type::Real:
            return "real";
        case StoredValue::Type::Blob:
            return "blob";
        case StoredValue::Type::Null:
            return "null";
    }
    // Reached only by a value outside the listed enumerators.
    return "unknown";
}

std::string EarlierAsideKey(const std::string& asideKey, const StoredValue& found,
                            const std::function<StoredValue(const std::string&)>& read) {
    const StoredValue held = read(asideKey);
    // Empty means nothing needs moving: the aside key is free or already holds this same value.
    if (held.type == StoredValue::Type::Missing || held == found) return {};
    // Takes the first free number: with "a.1" in use and "a.2" missing, the result is "a.2".
    for (int n = 1;; ++n) {
        std::string free = asideKey + "." + std::to_string(n);
        if (read(free).type == StoredValue::Type::Missing) return free;
    }
}

}  // namespace engine
