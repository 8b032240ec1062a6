/*
 * Builds interface objects from the engine's UI components, small pieces first: an element gets
 * its rectangle from a Place, an image or text is added to it, and buttons and pop-up panels are
 * put together from those. Builders hand back what they made, so callers can adjust it or hang
 * children on it. The rest fits finished elements to their screen: room for ad banners, rectangles
 * in use, the back key and click bindings.
 */
#include "content/scenes/UiLayout.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/clear_area.h"
#include "platform/ui/keyboard_shortcut.h"
#include "platform/ui/press_blocker.h"
#include "platform/ui/sprite.h"

namespace content::ui {

namespace {
// Both anchors get the same point, so `sizeDelta` is the element's size itself and does not grow
// with the parent: {300, 80} stays 300 by 80 layout units.
engine::UIRect& Rect(GameObject& object, const Place& place) {
    auto& rect = object.AddComponent<engine::UIRect>();
    rect.SetAnchors(place.anchor, place.anchor);
    rect.sizeDelta = place.size;
    rect.pivot = place.pivot;
    rect.SetAnchoredPosition(place.offset);
    return rect;
}
}  // namespace

GameObject& Canvas(engine::Engine& engine, const std::string& name) {
    GameObject& root = engine.CreateObject(name);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    return root;
}

GameObject& Element(GameObject& parent, const std::string& name, const Place& place) {
    GameObject& object = parent.GetEngine().CreateObject(name, &parent);
    Rect(object, place);
    return object;
}

GameObject& Stretch(GameObject& parent, const std::string& name) {
    GameObject& object = parent.GetEngine().CreateObject(name, &parent);
    object.AddComponent<engine::UIRect>().FillParent();
    return object;
}

engine::Image& AddImage(GameObject& object, const std::string& sprite, Color color) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = engine::MakeSprite(sprite);
    image.color = color;
    return image;
}

engine::Image& Image(GameObject& parent, const std::string& name, const Place& place,
                     const std::string& sprite, Color color) {
    return AddImage(Element(parent, name, place), sprite, color);
}

engine::Text& AddText(GameObject& object, const std::string& text, int fontSize,
                      engine::TextAnchor alignment, Color color) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = color;
    label.raycastTarget = false;
    return label;
}

engine::Text& Label(GameObject& parent, const std::string& name, const Place& place,
                    const std::string& text, int fontSize, engine::TextAnchor alignment,
                    Color color) {
    return AddText(Element(parent, name, place), text, fontSize, alignment, color);
}

engine::Button& Button(GameObject& parent, const std::string& name, const Place& place, Color color,
                       const std::string& icon, const std::string& caption, int fontSize) {
    // The face sits on the button's own object; icon and caption become its children, both
    // centred, so passing both puts one over the other.
    engine::Image& face = Image(parent, name, place, "button", color);
    GameObject& object = face.Owner();
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(face);
    if (!icon.empty()) {
        // The shorter side sets the icon, so it fits wide and tall buttons alike: 200 by 80 gives
        // 80 * 0.62 = 49.6. It takes no presses, which leaves them to the face.
        float side = std::min(place.size.x, place.size.y) * 0.62f;
        Image(object, "Icon", At(0.5f, 0.5f, side, side), icon, palette::kText).raycastTarget =
            false;
    }
    if (!caption.empty()) {
        Label(object, "Caption", At(0.5f, 0.5f, place.size.x - 16, place.size.y), caption,
              fontSize);
    }
    return button;
}

void KeepClearOfBanners(GameObject& element, BannersOver banners) {
    // `banners` is captured by value because the function is kept and runs after this call has
    // returned. It works out the places from the screen size it is handed, so the reserved room
    // follows a change of screen.
    element.AddComponent<engine::KeepClear>().reserved = [banners](Vector2 screen) {
        using engine::AdOverlay::BannerRect;
        std::vector<engine::ScreenRect> taken{
            BannerRect(engine::AdSize::Banner, engine::AdPosition::Bottom, screen)};
        if (banners == BannersOver::SmallAndBig)
            taken.push_back(
                BannerRect(engine::AdSize::MediumRectangle, engine::AdPosition::TopLeft, screen));
        return taken;
    };
}

PopUpPanel MakePopUpPanel(GameObject& parent, const std::string& name, const std::string& bodyName,
                          Vector2 size, BannersOver banners) {
    GameObject& root = Stretch(parent, name);
    AddImage(root, "white", palette::kShade);
    root.AddComponent<engine::PressBlocker>();
    GameObject& body =
        Image(root, bodyName, At(0.5f, 0.5f, size.x, size.y), "panel", palette::kPanel).Owner();
    // Scale 0 hides the body even once the root is active: opening the panel takes both activating
    // the root and scaling the body up.
    body.SetLocalScale({0, 0, 0});
    KeepClearOfBanners(body, banners);
    root.SetActive(false);
    return {&root, &body};
}

void AddShownRects(const GameObject& root, std::vector<engine::ScreenRect>& rects,
                   const std::string& except) {
    // An inactive or excepted object ends the walk here, so its whole subtree is left out, not
    // just its own rectangle.
    if (!root.ActiveInHierarchy() || (!except.empty() && root.Name() == except)) return;
    if (root.GetComponent<engine::Button>() || root.GetComponent<engine::Text>() ||
        root.GetComponent<engine::Image>()) {
        // Empty rectangles and those covering the screen in both directions are dropped, but their
        // children are still visited. On a 1280 by 720 screen a 1280 by 100 bar is kept and a 1280
        // by 720 shade is not.
        const Vector2 screen = engine::UIScreenSize(root.GetEngine());
        if (std::optional<engine::ScreenRect> rect = engine::ScreenRectOf(root);
            rect && rect->width > 0 && rect->height > 0 &&
            !(rect->width >= screen.x && rect->height >= screen.y))
            rects.push_back(*rect);
    }
    for (const GameObject* child : root.Children()) AddShownRects(*child, rects, except);
}

void BackKey(engine::Button& button) {
    button.Owner().AddComponent<engine::KeyboardShortcut>();
}

void OnClick(engine::Button& button, engine::Component& target, const std::string& operation) {
    // The operation is given as a string, so the compiler does not notice a renamed or misspelt
    // one.
    button.onClick.Bind(engine::Ref<engine::Component>(target), operation);
}

}  // namespace content::ui
