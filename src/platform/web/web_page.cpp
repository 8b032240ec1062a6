/*
 * Wraps the page script's functions in C++ calls. Texts come through ChangedPageText, which starts
 * with 256 bytes and asks again with a larger buffer when that is too small.
 */
#include "platform/web/web_page.h"

#include <vector>

#include "platform/web/page_calls.h"

namespace engine::web {

std::optional<std::string> ChangedPageText(int (*get)(char* out, int capacity)) {
    std::vector<char> buffer(256);
    for (;;) {
        int needed = get(buffer.data(), int(buffer.size()));
        if (needed <= 0) return std::nullopt;
        if (needed <= int(buffer.size())) return std::string(buffer.data());
        // A text that needs 600 bytes fails the check against 256, and the next round asks with
        // 600.
        buffer.resize(size_t(needed));
    }
}

std::string PageText(int (*get)(char* out, int capacity)) {
    return ChangedPageText(get).value_or("");
}

std::string PageQuery() {
    return PageText(&orbit_page_query);
}

void PageStarted() {
    orbit_page_started();
}

void ShowCrash(const std::string& why) {
    orbit_page_crash(why.c_str());
}

void WatchFirstTap() {
    orbit_page_watch_first_tap();
}

bool HasTouchScreen() {
    return orbit_page_touch_screen() != 0;
}

}  // namespace engine::web
