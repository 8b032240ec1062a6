/*
 * Opens the page's preference store according to how the load from IndexedDB ended, and passes the
 * script's calls on to it. StartWebPrefsLoad comes first and OpenWebPrefs once the load has ended;
 * only its last path makes a WebPrefsStore, sets pageStore and starts the watch. From then on
 * orbit_prefs_synced and orbit_prefs_flush reach the store through pageStore.
 */
#include "platform/web/web_prefs.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/web/web_prefs_store.h"

extern "C" {
// web_prefs.js
void orbit_prefs_start_load(const char* dir);
int orbit_prefs_load_state();
void orbit_prefs_sync();
void orbit_prefs_watch();
void orbit_page_notice(const char* text);
}

namespace {

// Not owned: OpenWebPrefs gives the store itself to its caller. Null while no store with copies to
// IndexedDB has been opened, and the script's calls then do nothing.
engine::WebPrefsStore* pageStore = nullptr;

}  // namespace

extern "C" {
// Called by web_prefs.js when a copy to IndexedDB ends: `failure` is null when it succeeded,
// otherwise malloc'ed text freed here.
EMSCRIPTEN_KEEPALIVE void orbit_prefs_synced(char* failure) {
    // SyncEnded takes "" for success, so an empty failure text gets a reason here; otherwise the
    // failed copy would count as saved.
    std::string reason = failure ? (*failure ? failure : "IndexedDB refused the copy") : "";
    std::free(failure);
    if (pageStore) pageStore->SyncEnded(reason);
}

// Called by web_prefs.js every second and when the page is hidden or left.
EMSCRIPTEN_KEEPALIVE void orbit_prefs_flush() {
    if (pageStore) pageStore->Flush();
}
}

namespace engine {

void StartWebPrefsLoad() {
    orbit_prefs_start_load(kWebDataDir);
}

WebPrefsLoad WebPrefsLoadState() {
    // The script's numbers are cast straight to the enum, so the two must change together.
    return static_cast<WebPrefsLoad>(orbit_prefs_load_state());
}

std::unique_ptr<PrefsStore> OpenWebPrefs(WebPrefsStore*& saves) {
    saves = nullptr;
    const WebPrefsLoad load = WebPrefsLoadState();
    if (load == WebPrefsLoad::OtherTab) {
        Log::Warning("prefs: another tab of the game holds the progress; this one keeps nothing");
        ShowPageNotice("Orbit Sweep is open in another tab: progress is kept there");
        return std::make_unique<MemoryPrefsStore>();
    }
    // Takes in Loading as well: opening before the load has ended gives an in-memory store.
    if (load != WebPrefsLoad::Kept) {
        Log::Error(
            "prefs: the browser's storage (IndexedDB) cannot be opened; settings are kept "
            "for this run only");
        ShowPageNotice("Progress will not be kept: the browser's storage cannot be opened");
        return std::make_unique<MemoryPrefsStore>();
    }
    auto file = std::make_unique<SqlitePrefsStore>(kWebDataDir);
    if (!file->IsPersistent()) {
        ShowPageNotice(std::string("Progress will not be kept: ") + kWebDataDir + "/" +
                       SqlitePrefsStore::kFileName + " cannot be opened");
        return file;
    }
    auto store = std::make_unique<WebPrefsStore>(std::move(file), [] { orbit_prefs_sync(); });
    // Set before the watch starts, because the flushes it brings go through pageStore.
    pageStore = saves = store.get();
    orbit_prefs_watch();
    return store;
}

void ShowPageNotice(const std::string& text) {
    orbit_page_notice(text.c_str());
}

}  // namespace engine
