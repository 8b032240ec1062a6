#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/prefs/prefs_store.h"

// The preference store for game code: the PrefsStore service of the current engine. The
// runner installs it with engine.SetService<PrefsStore>(...). With none installed, the first
// call logs one warning and installs an empty in-memory store, so values last only as long
// as that engine. Main thread only.
namespace engine::Prefs {

// The text under `key`; `fallback` when it is missing or holds an integer.
std::string GetString(std::string_view key, std::string_view fallback = {});
// Stores the text; durable when this returns true.
bool SetString(std::string_view key, std::string_view value);
// The integer under `key`; `fallback` when it is missing or holds a text.
std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
// Stores the integer; durable when this returns true.
bool SetInt(std::string_view key, std::int32_t value);
// True when the key holds a value of either type.
bool HasKey(std::string_view key);
// Removes the key if present.
bool DeleteKey(std::string_view key);
// What `key` holds, of any type.
StoredValue GetStored(std::string_view key);
// Reads `key` and stores what `update` makes of it, with no other write in between.
bool UpdateText(std::string_view key, const std::function<TextUpdate(const StoredValue&)>& update);
// Writes are durable already; this tidies the store's files.
bool Save();

// The store the calls above use (installing the in-memory one if need be).
PrefsStore& Store();

}  // namespace engine::Prefs
