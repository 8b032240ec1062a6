#pragma once

#include <string>

#include "platform/ads/ad_networks.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/ui/screen_rect.h"

namespace engine {

class Button;
class Engine;
class GameObject;
class Text;

// The screen layer of the test ads, shared by both networks: one root "AdOverlay" that
// survives scene loads and runs while the app is suspended, with a canvas drawn over every
// game canvas. Its layout unit is the
// density-independent point: the screen's shorter side is 480 points.
namespace AdOverlay {

inline constexpr const char* kRootName = "AdOverlay";
inline constexpr const char* kInterstitialName = "AdInterstitial";
inline constexpr const char* kRewardedVideoName = "AdRewardedVideo";
inline constexpr const char* kLabelName = "AdLabel";
inline constexpr int kSortOrder = 1000;
inline constexpr float kPointsOnShorterSide = 480;

// The root, created on first use.
GameObject& Root(Engine& engine);
// Keeps the points in step with the screen size; once a frame, from a network's input stage.
void FitToScreen(Engine& engine);
// True while a full-screen test ad of either network is up: one at a time.
bool FullScreenShowing(Engine& engine);

// The size of a banner in points.
Vector2 BannerPoints(AdSize size);
// Pixels per point on a screen of `screenSize` pixels.
float PixelsPerPoint(Vector2 screenSize);
// Where a banner of that size and position lies on a screen of `screenSize` pixels: what a
// screen keeps clear of it, whether or not one is up.
ScreenRect BannerRect(AdSize size, AdPosition position, Vector2 screenSize);
// A test banner at its screen position, under the full-screen ads that are up. It takes no
// presses: they go through to the game.
GameObject& AddBanner(Engine& engine, AdSize size, AdPosition position, const std::string& label);

// Building blocks of the full-screen ads. An element sits at `anchor` of its parent with its
// pivot there too, `offset` points away.
GameObject& AddElement(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 size,
                       Vector2 offset = {});
Text& AddText(GameObject& object, const std::string& text, int fontSize, Color color);
// A plain button with a caption; Escape presses it while it is the top-most one.
Button& AddButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 offset,
                  const std::string& caption);

}  // namespace AdOverlay

}  // namespace engine
