/*
 * Forwards each preference call to the store that Store() picks at that moment, so nothing is
 * cached between calls and a change of engine takes effect at once. Without an engine, a
 * process-wide memory store answers instead.
 */
#include "platform/prefs/prefs.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace engine::Prefs {

PrefsStore& Store() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        // Shared by all calls made while no engine runs; its values are not carried over to an
        // engine started later.
        static MemoryPrefsStore orphan;
        static bool warned = false;
        if (!warned) Log::Warning("prefs: no engine is running; preferences are not kept");
        warned = true;
        return orphan;
    }
    if (auto* store = engine->FindService<PrefsStore>()) return *store;
    // Installed under its own type by mistake: still the store the runner meant.
    if (auto* store = engine->FindService<SqlitePrefsStore>()) return *store;
    if (auto* store = engine->FindService<MemoryPrefsStore>()) return *store;
    Log::Warning("prefs: no preference store is installed; preferences are kept in memory only");
    // Registered as the PrefsStore service, so the next call finds it in the first lookup and the
    // warning is not repeated for this engine.
    return engine->SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
}

std::string GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
bool SetString(std::string_view key, std::string_view value) {
    return Store().SetString(key, value);
}
std::int32_t GetInt(std::string_view key, std::int32_t fallback) {
    return Store().GetInt(key, fallback);
}
bool SetInt(std::string_view key, std::int32_t value) {
    return Store().SetInt(key, value);
}
bool HasKey(std::string_view key) {
    return Store().HasKey(key);
}
bool DeleteKey(std::string_view key) {
    return Store().DeleteKey(key);
}
StoredValue GetStored(std::string_view key) {
    return Store().GetStored(key);
}
bool UpdateText(std::string_view key, const std::function<TextUpdate(const StoredValue&)>& update) {
    return Store().UpdateText(key, update);
}
bool Save() {
    // The result is the store's own: BackgroundPrefsStore, for one, answers true once the flush is
    // queued.
    return Store().Flush();
}

}  // namespace engine::Prefs
