#pragma once

#include <optional>
#include <string>

// The page's functions (web_page.js, text_field.js) as the layer calls them. Those that give
// text copy it into `out` when it fits in `capacity` bytes and return the bytes it needs.
extern "C" {
int orbit_page_query(char* out, int capacity);
int orbit_page_renderer(char* out, int capacity);
void orbit_page_started();
void orbit_page_crash(const char* text);
void orbit_page_watch_first_tap();
int orbit_page_touch_screen();
void orbit_text_field_show(double left, double top, double width, double height, const char* value,
                           int limit);
void orbit_text_field_hide();
int orbit_text_field_take_value(char* out, int capacity);
int orbit_text_field_take_events();
}

namespace engine::web {

// The text a page function gives, however long; nothing when it has none to give.
std::optional<std::string> ChangedPageText(int (*get)(char* out, int capacity));
// The same, "" for none.
std::string PageText(int (*get)(char* out, int capacity));

}  // namespace engine::web
