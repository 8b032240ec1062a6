/*
 * Builds the test ads' user interface under a single root canvas that outlives scene loads. The
 * root is looked up by name on each use and created by Root when missing, while FitToScreen and
 * FullScreenShowing leave a missing one missing. Sizes are in points; the canvas scale turns them
 * into pixels, and BannerRect does the same sum without touching any object.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard_shortcut.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace engine::AdOverlay {

namespace {

constexpr Color kBannerColor{0.93f, 0.93f, 0.9f, 1};
constexpr Color kBannerText{0.15f, 0.15f, 0.18f, 1};
constexpr Color kButtonColor{0.92f, 0.92f, 0.95f, 1};
constexpr Color kButtonText{0.1f, 0.1f, 0.14f, 1};
constexpr Vector2 kButtonSize{110, 40};

GameObject* FindRoot(const Engine& engine) {
    for (GameObject* root : engine.Roots())
        if (root->IsAlive() && root->Name() == kRootName && root->GetComponent<Canvas>())
            return root;
    return nullptr;
}

// Full-screen ads are recognised by name alone, so their objects must keep these two names for
// FullScreenShowing and the reordering in AddBanner to find them.
bool IsFullScreenShow(const GameObject& object) {
    return object.IsAlive() &&
           (object.Name() == kInterstitialName || object.Name() == kRewardedVideoName);
}

// Where a banner sits on the screen, as the anchor (and pivot) of its rectangle.
Vector2 Anchor(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            // Leaves the switch for the centre below, which also serves a value outside the enum.
            break;
    }
    return {0.5f, 0.5f};
}

}  // namespace

GameObject& Root(Engine& engine) {
    if (GameObject* root = FindRoot(engine)) return *root;
    GameObject& root = engine.CreateObject(kRootName);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.sortOrder = kSortOrder;
    engine.SurviveSceneLoads(root);
    engine.KeepRunningWhileSuspended(root);
    // Comes after the canvas is added, since FindRoot accepts only a root that has one; the new
    // overlay thus has its scale at once.
    FitToScreen(engine);
    return root;
}

void FitToScreen(Engine& engine) {
    GameObject* root = FindRoot(engine);
    if (!root) return;
    root->GetComponent<Canvas>()->scaleFactor = PixelsPerPoint(UIScreenSize(engine));
}

// The shorter side decides, so 1080 x 1920 and 1920 x 1080 give the same factor. The floor of 1
// keeps the factor from being zero on a screen without size.
float PixelsPerPoint(Vector2 screenSize) {
    return std::max(1.0f, std::min(screenSize.x, screenSize.y)) / kPointsOnShorterSide;
}

// The anchor shares out the free space. With 2 pixels per point on a 1080 x 1920 screen, a 320 x
// 50 banner is 640 x 100 pixels; Top puts its corner at x = (1080 - 640) * 0.5 = 220 and y = 1920
// - 100 = 1820, measured from the bottom left.
ScreenRect BannerRect(AdSize size, AdPosition position, Vector2 screenSize) {
    const Vector2 pixels = BannerPoints(size) * PixelsPerPoint(screenSize);
    const Vector2 anchor = Anchor(position);
    const Vector2 corner{(screenSize.x - pixels.x) * anchor.x,
                         (screenSize.y - pixels.y) * anchor.y};
    return {corner.x, corner.y, pixels.x, pixels.y};
}

bool FullScreenShowing(Engine& engine) {
    GameObject* root = FindRoot(engine);
    if (!root) return false;
    return std::any_of(root->Children().begin(), root->Children().end(),
                       [](const GameObject* child) { return IsFullScreenShow(*child); });
}

Vector2 BannerPoints(AdSize size) {
    return size == AdSize::MediumRectangle ? Vector2{300, 250} : Vector2{320, 50};
}

// Uses the same anchor and point size as BannerRect, so the two must change together.
GameObject& AddBanner(Engine& engine, AdSize size, AdPosition position, const std::string& label) {
    GameObject& root = Root(engine);
    const char* name = size == AdSize::MediumRectangle ? "AdMediumRectangle" : "AdBanner";
    GameObject& banner = AddElement(root, name, Anchor(position), BannerPoints(size));
    auto& face = banner.AddComponent<Image>();
    face.color = kBannerColor;
    face.raycastTarget = false;
    GameObject& text = engine.CreateObject(kLabelName, &banner);
    text.AddComponent<UIRect>().FillParent();
    AddText(text, label, 14, kBannerText);
    // A later sibling draws on top: full-screen ads go back over the new banner. Through the
    // roots and back is the one way to the end of the list; nothing changes activity.
    std::vector<GameObject*> shows;
    // Collected first, because changing parents alters the child list being walked; the shows keep
    // their order among themselves.
    for (GameObject* child : root.Children())
        if (IsFullScreenShow(*child)) shows.push_back(child);
    for (GameObject* show : shows) {
        show->SetParent(nullptr, false);
        show->SetParent(&root, false);
    }
    return banner;
}

// Anchor and pivot are the same point, so at zero offset the element lies against that edge or
// corner of its parent: {1, 1} puts its top right corner on the parent's.
GameObject& AddElement(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 size,
                       Vector2 offset) {
    GameObject& object = parent.GetEngine().CreateObject(name, &parent);
    auto& rect = object.AddComponent<UIRect>();
    rect.SetAnchors(anchor, anchor);
    rect.pivot = anchor;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(offset);
    return object;
}

Text& AddText(GameObject& object, const std::string& text, int fontSize, Color color) {
    auto& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = color;
    // Keeps a label out of raycasts, so a button's caption does not cover the face under it.
    label.raycastTarget = false;
    return label;
}

// The object carries the face and the button; the caption is a child stretched over it, so it
// follows the button's size.
Button& AddButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 offset,
                  const std::string& caption) {
    GameObject& object = AddElement(parent, name, anchor, kButtonSize, offset);
    auto& face = object.AddComponent<Image>();
    face.color = kButtonColor;
    auto& button = object.AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(face);
    object.AddComponent<KeyboardShortcut>();
    GameObject& text = parent.GetEngine().CreateObject("Caption", &object);
    text.AddComponent<UIRect>().FillParent();
    AddText(text, caption, 18, kButtonText).bold = true;
    return button;
}

}  // namespace engine::AdOverlay
