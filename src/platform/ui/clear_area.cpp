#include "platform/ui/clear_area.h"

#include <algorithm>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace engine {

namespace {

bool Meets(const ScreenRect& a, const ScreenRect& b) {
    const ScreenRect overlap = a.Intersect(b);
    return overlap.width > 0 && overlap.height > 0;
}

// How large a copy of `shape` fits in the rectangle.
float Room(const ScreenRect& r, Vector2 shape) {
    if (!(shape.x > 0) || !(shape.y > 0)) return r.width * r.height;
    return std::min(r.width / shape.x, r.height / shape.y);
}

}  // namespace

ScreenRect LargestClearRect(const ScreenRect& area, const std::vector<ScreenRect>& reserved,
                            Vector2 shape) {
    // Every maximal clear rectangle has its edges on the area's or a reserved rectangle's
    // edges, so trying all of those pairs finds the best one; there are only a few.
    std::vector<float> xs{area.x, area.x + area.width}, ys{area.y, area.y + area.height};
    for (const ScreenRect& r : reserved) {
        const ScreenRect inside = r.Intersect(area);
        xs.insert(xs.end(), {inside.x, inside.x + inside.width});
        ys.insert(ys.end(), {inside.y, inside.y + inside.height});
    }
    std::optional<ScreenRect> best;
    for (size_t left = 0; left < xs.size(); ++left)
        for (size_t right = 0; right < xs.size(); ++right)
            for (size_t bottom = 0; bottom < ys.size(); ++bottom)
                for (size_t top = 0; top < ys.size(); ++top) {
                    if (xs[right] <= xs[left] || ys[top] <= ys[bottom]) continue;
                    const ScreenRect candidate{xs[left], ys[bottom], xs[right] - xs[left],
                                               ys[top] - ys[bottom]};
                    if (std::any_of(reserved.begin(), reserved.end(),
                                    [&](const ScreenRect& r) { return Meets(candidate, r); }))
                        continue;
                    if (!best || Room(candidate, shape) > Room(*best, shape)) best = candidate;
                }
    if (best) return *best;
    const Vector2 centre = area.Center();
    return {centre.x, centre.y, 0, 0};
}

bool KeepClear::Place() {
    GameObject* parent = Owner().Parent();
    UIRect* rect = Owner().GetComponent<UIRect>();
    if (!parent || !rect) return false;
    std::optional<ScreenRect> area = ScreenRectOf(*parent);
    if (!area) return false;
    const Vector2 screen = UIScreenSize(Owner().GetEngine());
    const std::vector<ScreenRect> taken = reserved ? reserved(screen) : std::vector<ScreenRect>{};
    return rect->SetScreenPosition(LargestClearRect(*area, taken, rect->sizeDelta).Center());
}

}  // namespace engine
