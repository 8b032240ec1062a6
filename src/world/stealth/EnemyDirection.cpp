/*
 * Projects the object's position through the camera in each frame and moves a marker, made once at
 * start, to that screen point. Placement needs only the marker and the camera; the label and the
 * switching by distance also need the player. IsIndicatorOffTheScreen records that the marker is
 * hidden because the player is near, whatever its name suggests.
 */
#include "world/stealth/EnemyDirection.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_marker.h"
#include "platform/ui/ui_rect.h"

namespace game {

using namespace engine;

void EnemyDirection::OnStart() {
    IsIndicatorOffTheScreen = false;
    GameObject* canvas = FindObject("WorldPointCanvas");
    if (!canvas) {
        Log::Warning("EnemyDirection on '" + Owner().Path() + "': no \"WorldPointCanvas\"");
        return;
    }
    GameObject* marker = Instantiate(WayPointPrefab, {}, Quaternion::Identity(), canvas);
    if (!marker) return;
    WayPoint = Ref<GameObject>(marker);
    Distance = Ref<Text>(marker->GetComponentInChildren<Text>(true));
    image_ = Ref<Image>(marker->GetComponentInChildren<Image>(true));
}

void EnemyDirection::OnFrame() {
    GameObject* marker = WayPoint.Get();
    GameObject* view = Cam.Get();
    Camera* camera = view ? view->GetComponent<Camera>() : nullptr;
    if (!marker || !camera) return;

    Vector2 halfSize;
    if (Image* picture = image_.Get())
        if (std::optional<ScreenRect> rect = ScreenRectOf(picture->Owner()))
            halfSize = rect->Size() * 0.5f;
    const Vector2 screen = UIScreenSize(Owner().GetEngine());
    MarkerPlacement placed = PlaceMarker(*camera, Owner().Position() + offSet, halfSize, screen);
    if (KeepOff)
        placed.position =
            KeepPointClear(placed.position, halfSize, {0, 0, screen.x, screen.y}, KeepOff(screen));
    // Only while the marker is not hidden by nearness may the depth decide; otherwise this line
    // would switch it on again beside a near player.
    if (!IsIndicatorOffTheScreen) marker->SetActive(placed.depth > 0);
    if (UIRect* rect = marker->GetComponent<UIRect>()) rect->SetScreenPosition(placed.position);

    GameObject* player = Player.Get();
    if (!player) return;
    // The qualifier is needed because the member Distance, the label, hides the function of the
    // same name.
    float distance = engine::Distance(Owner().Position(), player->Position());
    if (Text* label = Distance.Get()) label->text = std::to_string(std::lround(distance)) + "m";
    // The flag makes each switch happen once per crossing. With MaxDist 10, 9.9 hides the marker
    // and 10.1 shows it, while exactly 10 changes nothing.
    if (distance < MaxDist && !IsIndicatorOffTheScreen) {
        IsIndicatorOffTheScreen = true;
        marker->SetActive(false);
    } else if (distance > MaxDist && IsIndicatorOffTheScreen) {
        IsIndicatorOffTheScreen = false;
        marker->SetActive(true);
    }
}

}  // namespace game
