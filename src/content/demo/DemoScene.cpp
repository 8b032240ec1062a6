/*
 * Builds a small test scene whose objects report through the log how input and game time affect
 * them. BuildDemoScene creates the objects; after that the engine's callbacks drive three
 * components: one turns its object, one waits and logs, one echoes pointer, touch and escape. The
 * echo component reaches the other objects by name, so the names in the builder and in the lookups
 * have to stay equal.
 */
#include "content/demo/DemoScene.h"

#include <cstdio>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace content {

namespace {

using engine::Input::GetAxis;

std::string Point(engine::Vector2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%g %g", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

class DemoSpinner : public engine::Component {
  public:
    float degreesPerUnit = 5;

  protected:
    void OnFrame() override {
        float yaw = GetAxis("Mouse X") * degreesPerUnit;
        // Frames without mouse travel stop here, so the log line appears only when the object
        // turned. An axis value of 0.5 gives 0.5 * 5 = 2.5 degrees.
        if (yaw == 0) return;
        Owner().Rotate({0, yaw, 0});
        engine::Log::Info("Rotating");
    }
};

class DemoBeacon : public engine::Component {
  public:
    float seconds = 2;

  protected:
    void OnStart() override { StartSequence(Light()); }

  private:
    engine::Sequence Light() {
        // The field is read here for the wait and again after it for the message, so it must not
        // change in between if the two are to agree.
        co_await engine::Seconds(seconds);
        char text[64];
        std::snprintf(text, sizeof text, "Beacon lit after %g seconds",
                      static_cast<double>(seconds));
        engine::Log::Info(text);
    }
};

class DemoInputEcho : public engine::Component {
  protected:
    void OnFrame() override {
        namespace Input = engine::Input;
        engine::Vector2 pointer = Input::MousePosition();
        if (Input::GetMouseButtonDown(0)) {
            engine::Log::Info("pointer down at " + Point(pointer));
            if (const engine::GameObject* hit = Under(pointer))
                engine::Log::Info("pointer down on " + hit->Name());
        }
        if (Input::GetMouseButtonUp(0)) engine::Log::Info("pointer up at " + Point(pointer));
        for (int i = 0; i < Input::TouchCount(); ++i) {
            engine::Touch t = Input::GetTouch(i);
            // A finger resting in place would otherwise log a line on every frame.
            if (t.phase == engine::TouchPhase::Stationary) continue;
            engine::Log::Info("touch " + std::to_string(t.fingerId) + " " +
                              engine::TouchPhaseName(t.phase) + " at " + Point(t.position));
        }
        if (Input::GetKeyDown("escape")) TogglePause();
    }

  private:
    // The named object whose screen point is nearest the press, within a finger's width.
    const engine::GameObject* Under(engine::Vector2 pointer) const {
        constexpr float kReach = 40;
        const engine::GameObject* best = nullptr;
        // Starting at the reach lets one comparison do both jobs: a point 41 away is refused, and
        // of two at 30 and 12 the one at 12 wins. On an exact tie the later name, Beacon, wins.
        float bestDistance = kReach;
        for (const char* name : {"Planet", "Beacon"}) {
            const engine::GameObject* object = Owner().GetEngine().Find(name);
            if (!object) continue;
            std::optional<engine::Vector3> p = engine::MainCameraScreenPoint(*object);
            if (!p) continue;
            float distance = (engine::Vector2{p->x, p->y} - pointer).Magnitude();
            if (distance <= bestDistance) {
                best = object;
                bestDistance = distance;
            }
        }
        return best;
    }

    void TogglePause() {
        engine::GameObject* panel = Owner().GetEngine().Find("PausePanel", true);
        // The time scale is the only record of the pause, so there is no flag to keep in step;
        // resuming sets it to 1.
        bool pause = engine::Time::Scale() > 0;
        engine::Time::SetScale(pause ? 0.0f : 1.0f);
        if (panel) panel->SetActive(pause);
        engine::Log::Info(pause ? "Paused" : "Resumed");
    }
};

}  // namespace

void BuildDemoScene(engine::Engine& engine) {
    engine::GameObject& camera = engine.CreateObject("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();

    engine::GameObject& planet = engine.CreateObject("Planet");
    planet.AddComponent<DemoSpinner>();

    engine::GameObject& beacon = engine.CreateObject("Beacon");
    beacon.SetPosition({3, 0, 0});
    beacon.AddComponent<DemoBeacon>();

    engine.CreateObject("InputEcho").AddComponent<DemoInputEcho>();

    engine::GameObject& panel = engine.CreateObject("PausePanel");
    engine.CreateObject("Resume", &panel);
    // Hidden to match a running clock; the first TogglePause shows it.
    panel.SetActive(false);
}

}  // namespace content
