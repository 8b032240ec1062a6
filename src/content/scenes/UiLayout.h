#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

// Small builders for interface layouts, so scene builders read as the layout they make.
namespace content::ui {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Where an element sits in its parent: anchors (fractions of the parent), size, offset.
struct Place {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 size{100, 100};
    Vector2 offset{0, 0};
    Vector2 pivot{0.5f, 0.5f};
};

inline Place At(float ax, float ay, float w, float h, float dx = 0, float dy = 0) {
    return {{ax, ay}, {w, h}, {dx, dy}, {0.5f, 0.5f}};
}

namespace palette {
// Opaque: nothing behind a panel reads through it.
inline constexpr Color kPanel{0.10f, 0.13f, 0.24f, 1};
inline constexpr Color kButton{0.20f, 0.55f, 0.95f, 1};
inline constexpr Color kAccent{1.0f, 0.76f, 0.18f, 1};
inline constexpr Color kDanger{0.93f, 0.29f, 0.29f, 1};
inline constexpr Color kGood{0.28f, 0.80f, 0.45f, 1};
inline constexpr Color kText{1, 1, 1, 1};
inline constexpr Color kShade{0, 0, 0, 0.72f};
}  // namespace palette

// A screen-space canvas root laid out for 1280x720 that keeps phone-size text readable in
// landscape and portrait alike.
GameObject& Canvas(engine::Engine& engine, const std::string& name);
// A plain element with a rectangle.
GameObject& Element(GameObject& parent, const std::string& name, const Place& place);
// An element stretched over its whole parent.
GameObject& Stretch(GameObject& parent, const std::string& name);
engine::Image& Image(GameObject& parent, const std::string& name, const Place& place,
                     const std::string& sprite, Color color);
engine::Text& Label(GameObject& parent, const std::string& name, const Place& place,
                    const std::string& text, int fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    Color color = palette::kText);
// The same on an element that exists; an element's graphics draw in the order they were added,
// so an image added before a text lies under it.
engine::Image& AddImage(GameObject& object, const std::string& sprite, Color color);
engine::Text& AddText(GameObject& object, const std::string& text, int fontSize,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                      Color color = palette::kText);
// A button: a tinted sprite with an optional icon or caption on top.
engine::Button& Button(GameObject& parent, const std::string& name, const Place& place, Color color,
                       const std::string& icon = {}, const std::string& caption = {},
                       int fontSize = 26);
// Layout units at the screen's foot that the small banner may take: its 50 points are at most
// 87 units, on a 4:3 screen, where a point is the largest share of the canvas.
inline constexpr float kBannerStrip = 95;
// The ad banners the game shows over a screen: the small one at the bottom from the main menu
// on, and with it the big one at the top-left corner over some panels.
enum class BannersOver { Small, SmallAndBig };
// Keeps the element centred in the part of its parent that those banners leave, at any
// screen size, whether or not a banner has filled.
void KeepClearOfBanners(GameObject& element, BannersOver banners);
// A pop-up panel: an inactive root over the whole parent, shaded and taking the presses
// behind it, and its body (the root's first child, named `bodyName`) of `size` at scale 0,
// clear of the banners shown over it.
struct PopUpPanel {
    GameObject* root;
    GameObject* body;
};
PopUpPanel MakePopUpPanel(GameObject& parent, const std::string& name, const std::string& bodyName,
                          Vector2 size, BannersOver banners);
// Appends the screen rectangle of every shown button, text and image under `root`, but those
// named `except` and backdrops over the whole screen: what a marker must not draw over.
void AddShownRects(const GameObject& root, std::vector<engine::ScreenRect>& rects,
                   const std::string& except = {});
// Escape presses this button while it is the top-most clickable one with the shortcut: the
// back or pause button of its screen.
void BackKey(engine::Button& button);
// Binds the button's click to a component's operation by name.
void OnClick(engine::Button& button, engine::Component& target, const std::string& operation);

}  // namespace content::ui
