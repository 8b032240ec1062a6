/*
 * Finds places on a screen that reserved rectangles leave free, by trying positions derived from
 * those rectangles' edges. One search returns the clear rectangle that best holds a given shape,
 * and the component at the end runs it on its parent's rectangle each time it places its element.
 * The other search moves a single point out of the rectangles and does not use the first. Nothing
 * is kept between calls, so each result follows from the current rectangles alone.
 */
#include "platform/ui/clear_area.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace engine {

namespace {

// Strict comparisons let rectangles that only share an edge count as apart; candidates are built
// on reserved edges and would otherwise be rejected.
bool Meets(const ScreenRect& a, const ScreenRect& b) {
    const ScreenRect overlap = a.Intersect(b);
    return overlap.width > 0 && overlap.height > 0;
}

// How large a copy of `shape` fits in the rectangle.
float Room(const ScreenRect& r, Vector2 shape) {
    // Without a positive width and height there is no aspect to fit, so the plain area ranks the
    // candidates. Otherwise a 300 by 100 rectangle has room 2 for a 100 by 50 shape: min(3, 2).
    if (!(shape.x > 0) || !(shape.y > 0)) return r.width * r.height;
    return std::min(r.width / shape.x, r.height / shape.y);
}

float Far(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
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
                    // The edge lists are unsorted and may hold duplicates, so this drops reversed
                    // and empty pairs.
                    if (xs[right] <= xs[left] || ys[top] <= ys[bottom]) continue;
                    const ScreenRect candidate{xs[left], ys[bottom], xs[right] - xs[left],
                                               ys[top] - ys[bottom]};
                    if (std::any_of(reserved.begin(), reserved.end(),
                                    [&](const ScreenRect& r) { return Meets(candidate, r); }))
                        continue;
                    // On equal room the first candidate found stays, so the same input gives the
                    // same place every time.
                    if (!best || Room(candidate, shape) > Room(*best, shape)) best = candidate;
                }
    if (best) return *best;
    const Vector2 centre = area.Center();
    return {centre.x, centre.y, 0, 0};
}

Vector2 KeepPointClear(Vector2 point, Vector2 halfSize, const ScreenRect& screen,
                       const std::vector<ScreenRect>& reserved) {
    auto inScreen = [&](Vector2 p) {
        const float left = screen.x + halfSize.x, right = screen.x + screen.width - halfSize.x;
        const float bottom = screen.y + halfSize.y, top = screen.y + screen.height - halfSize.y;
        // std::clamp needs its low bound not above its high one; an axis too small for the marker
        // takes the screen's centre instead.
        return Vector2{left <= right ? std::clamp(p.x, left, right) : screen.Center().x,
                       bottom <= top ? std::clamp(p.y, bottom, top) : screen.Center().y};
    };
    // The rectangles grown by the marker's half size: its centre must stay out of them.
    std::vector<ScreenRect> grown;
    for (const ScreenRect& r : reserved)
        grown.push_back({r.x - halfSize.x, r.y - halfSize.y, r.width + 2 * halfSize.x,
                         r.height + 2 * halfSize.y});
    auto clear = [&](Vector2 p) {
        return std::none_of(grown.begin(), grown.end(), [&](const ScreenRect& g) {
            // A point on the border is clear, which the spots tried below rely on, as they lie on
            // these borders.
            return p.x > g.x && p.x < g.x + g.width && p.y > g.y && p.y < g.y + g.height;
        });
    };
    const Vector2 start = inScreen(point);
    if (clear(start)) return start;
    // Beside every rectangle the point falls in, and beside those the first moves land in.
    std::vector<Vector2> tried{start};
    std::optional<Vector2> best;
    // A further round runs only while no clear spot is known, and three rounds bound the growth of
    // the list.
    for (int round = 0; round < 3 && !best; ++round) {
        std::vector<Vector2> next;
        for (Vector2 from : tried)
            for (const ScreenRect& g : grown) {
                if (!(from.x > g.x && from.x < g.x + g.width && from.y > g.y &&
                      from.y < g.y + g.height))
                    continue;
                for (Vector2 spot : {Vector2{g.x, from.y}, Vector2{g.x + g.width, from.y},
                                     Vector2{from.x, g.y}, Vector2{from.x, g.y + g.height}}) {
                    // Clamping can push a spot back into the rectangle. With half width 20, one
                    // spanning x 0 to 100 grows to -20 to 120; its left spot, -20, clamps to 20
                    // and is still covered, while 120 is clear.
                    const Vector2 placed = inScreen(spot);
                    next.push_back(placed);
                    // Distance is measured from the starting point, not from the spot this round
                    // moved from.
                    if (clear(placed) && (!best || Far(placed, start) < Far(*best, start)))
                        best = placed;
                }
            }
        tried = next;
    }
    return best.value_or(start);
}

bool KeepClear::Place() {
    GameObject* parent = Owner().Parent();
    UIRect* rect = Owner().GetComponent<UIRect>();
    if (!parent || !rect) return false;
    std::optional<ScreenRect> area = ScreenRectOf(*parent);
    if (!area) return false;
    const Vector2 screen = UIScreenSize(Owner().GetEngine());
    // An unset callback reserves nothing, so the element goes to the centre of its parent's
    // rectangle.
    const std::vector<ScreenRect> taken = reserved ? reserved(screen) : std::vector<ScreenRect>{};
    return rect->SetScreenPosition(LargestClearRect(*area, taken, rect->sizeDelta).Center());
}

}  // namespace engine
