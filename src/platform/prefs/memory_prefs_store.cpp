/*
 * Keeps preferences in a map whose values are either a text or a 32-bit integer. Writes replace
 * the value together with its type, and the typed getters return the fallback when the other type
 * is there. GetStored turns an entry into the general StoredValue form, which UpdateText hands to
 * its callback. Nothing here can fail to store, so the writes return true.
 */
#include "platform/prefs/memory_prefs_store.h"

namespace engine {

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::string(fallback);
}

bool MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    return true;
}

std::int32_t MemoryPrefsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null for a text, so a text such as "12" is not converted and the fallback is
    // returned.
    if (const auto* number = std::get_if<std::int32_t>(&it->second)) return *number;
    return fallback;
}

bool MemoryPrefsStore::SetInt(std::string_view key, std::int32_t value) {
    values_.insert_or_assign(std::string(key), value);
    return true;
}

bool MemoryPrefsStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

bool MemoryPrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    // True for an absent key too: the key is gone either way.
    return true;
}

bool MemoryPrefsStore::DeleteAll() {
    values_.clear();
    return true;
}

StoredValue MemoryPrefsStore::GetStored(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (const auto* text = std::get_if<std::string>(&it->second))
        return {StoredValue::Type::Text, *text};
    // Integers are given as decimal text, so 7 becomes "7".
    return {StoredValue::Type::Integer, std::to_string(std::get<std::int32_t>(it->second))};
}

bool MemoryPrefsStore::UpdateText(std::string_view key,
                                  const std::function<TextUpdate(const StoredValue&)>& update) {
    const StoredValue seen = GetStored(key);
    TextUpdate result = update(seen);
    auto found = values_.find(key);
    if (!result.asideKey.empty() && found != values_.end()) {
        const std::string earlier = EarlierAsideKey(
            result.asideKey, seen, [this](const std::string& k) { return GetStored(k); });
        // Must come before the aside key is overwritten. If the aside key "a" holds "x" and the
        // key holds "y", "x" moves to "a.1" and "y" then goes to "a".
        if (!earlier.empty()) values_.insert_or_assign(earlier, values_.at(result.asideKey));
        // Inserting into a map leaves its iterators valid, so found still points at the old value.
        values_.insert_or_assign(result.asideKey, found->second);
    }
    values_.insert_or_assign(std::string(key), std::move(result.text));
    return true;
}

bool MemoryPrefsStore::Flush() {
    ++flushes_;
    return true;
}

std::vector<PrefsEntry> MemoryPrefsStore::Entries() const {
    std::vector<PrefsEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
}

}  // namespace engine
