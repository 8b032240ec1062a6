#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/scenes/Scenes.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60;

struct Orientation {
    const char* name;
    int width, height;
};

Vector2 Flat(Vector3 screen) {
    return {screen.x, screen.y};
}

// A level's hint arrow as the level opens: all of it on the screen through its whole bob,
// pointing at a shape in the laser mode and at the crosshair in the middle of the screen in
// the rocket mode.
void CheckHintArrow(Orientation screen, int mode, int level) {
    engine::Engine engine;
    engine::Screen::Of(engine).SetSize(screen.width, screen.height);
    engine.System<engine::InputSystem>();
    engine.System<engine::UIEventSystem>();
    engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
    content::RegisterScenes(engine.GetScenes(), {mode, level});
    engine.GetScenes().LoadNow(content::kGamePlayScene);
    engine.Frame(kFrame);
    GameObject* arrow = engine.Find("HintArrow/Arrow");
    engine::Camera* camera = engine::Camera::Main(engine);
    ASSERT_TRUE(arrow && arrow->ActiveSelf() && camera);
    const Vector2 size{float(screen.width), float(screen.height)};

    // A bob there and back takes a second of real time.
    for (int frame = 0; frame < 62; ++frame, engine.Frame(kFrame)) {
        engine::Bounds box = arrow->GetComponent<engine::MeshRenderer>()->WorldBounds();
        Vector3 lo = box.Min(), hi = box.Max();
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 p = camera->WorldToScreenPoint(
                {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z});
            ASSERT_TRUE(p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y)
                << "the arrow leaves the screen at (" << p.x << ", " << p.y << ")";
        }
    }

    // The cone's tip is its local top; it points away from its base.
    Vector2 tip = Flat(camera->WorldToScreenPoint(arrow->TransformPoint({0, 0.5f, 0})));
    Vector2 base = Flat(camera->WorldToScreenPoint(arrow->TransformPoint({0, -0.5f, 0})));
    float length = (tip - base).Magnitude();
    Vector2 way = (tip - base) / length;
    if (mode == 2) {
        // The arrow's line runs through the crosshair, ahead of the tip.
        Vector2 to = size * 0.5f - tip;
        EXPECT_GT(to.x * way.x + to.y * way.y, 0) << "the arrow points away from the crosshair";
        EXPECT_LT(std::fabs(to.x * way.y - to.y * way.x), 0.02f * size.y)
            << "the arrow points beside the crosshair";
        return;
    }
    // Along the arrow's line, within an arrow's length of its tip, lies a shape.
    bool onShape = false;
    for (float step = 0; step < length && !onShape; step += 1) {
        engine::RaycastHit hit;
        onShape = engine::Physics::Raycast(camera->ScreenPointToRay(tip + way * step), hit) &&
                  hit.object && hit.object->CompareTag("shape");
    }
    EXPECT_TRUE(onShape) << "the arrow points at no shape";
}

TEST(HintArrow, StaysOnScreenAndPointsAtTheLevelsFirstTargetInBothModes) {
    for (Orientation screen :
         {Orientation{"landscape", 1280, 720}, Orientation{"portrait", 720, 1280}})
        for (int mode = 1; mode <= 2; ++mode)
            for (int level = 1; level <= 9; ++level) {
                SCOPED_TRACE(std::string(screen.name) + ", mode " + std::to_string(mode) +
                             ", level " + std::to_string(level));
                CheckHintArrow(screen, mode, level);
            }
}

}  // namespace
