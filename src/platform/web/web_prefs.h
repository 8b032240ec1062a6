#pragma once

#include <memory>

#include "platform/prefs/prefs_store.h"

namespace engine {

class WebPrefsStore;

// Where the page keeps its preference file: a directory of the in-memory file system whose
// files are copied to and from IndexedDB.
inline constexpr const char* kWebDataDir = "/orbit-sweep";

// What the page may keep, once the load has ended.
enum class WebPrefsLoad {
    Loading = 0,
    // This tab holds the progress lock and the directory came from IndexedDB.
    Kept = 1,
    // Another tab of the game holds the lock: this one keeps nothing.
    OtherTab = 2,
    // IndexedDB could not be opened (a private window may refuse it): nothing is kept.
    Unavailable = 3,
};

// Takes the page's progress lock (held for the life of the page, so that a second tab of the
// game never writes the same store) and then loads the directory from IndexedDB. Returns at
// once; the game's first scene waits for WebPrefsLoadState() to leave Loading.
void StartWebPrefsLoad();
WebPrefsLoad WebPrefsLoadState();

// The page's preference store once the load has ended. Kept: the SQLite file in the loaded
// directory, copied to IndexedDB after its writes (`saves` points at it), with the flushes on
// the page being hidden or left. Otherwise, or when the file cannot be opened, an in-memory
// store, the page showing why progress is not kept ("Orbit Sweep is open in another tab:
// progress is kept there" for a second tab), and `saves` null. One per page.
std::unique_ptr<PrefsStore> OpenWebPrefs(WebPrefsStore*& saves);

// Puts a line over the page's canvas ("" takes it away): notices of saves that fail.
void ShowPageNotice(const std::string& text);

}  // namespace engine
