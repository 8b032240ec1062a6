/*
 * Assembles a showcase scene from stock engine components and three small ones that animate it.
 * BuildRenderDemo requests the UI event system, then builds the 3D world and the HUD, which hold
 * no references to each other. From then on the planet's spin, the sky's turn and the countdown
 * each advance by Time::Delta on every frame. HUD pieces are made in two steps: Element places a
 * rectangle, then AddImage or AddText puts a graphic on the same object.
 */
#include "content/demo/RenderDemoScene.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"

namespace content {

// The demo is made of the engine's own pieces only.
using namespace engine;

namespace {

class DemoSpin : public Component {
  public:
    // At 6 degrees per second a full turn takes 60 seconds.
    Vector3 degreesPerSecond{0, 6, 0};

  protected:
    // Turning in world space keeps the spin about the vertical axis although the planet is tilted,
    // so its tilted pole circles that axis. The shapes are its children and turn with it.
    void OnFrame() override { Owner().Rotate(degreesPerSecond * Time::Delta(), Space::World); }
};

class DemoSkyTurn : public Component {
  public:
    float degreesPerSecond = 1.5f;

  protected:
    void OnFrame() override {
        auto& sky = RenderSettings::Of(Owner().GetEngine()).skybox;
        if (!sky) return;
        // The angle lives in the sky material itself, so the turn carries on from the value
        // BuildWorld set. The remainder keeps it below 360: 359.99 + 0.03 becomes 0.02.
        sky->SetFloat(
            RenderSettings::kRotation,
            std::fmod(sky->GetFloat(RenderSettings::kRotation) + degreesPerSecond * Time::Delta(),
                      360.f));
    }
};

// Counts the demo's countdown down on game time, as a level's timer would show it.
class DemoCountdown : public Component {
  public:
    Ref<Text> label;
    float seconds = 90;

  protected:
    void OnFrame() override {
        // Held at 0 once time runs out, so the label stays at 00:00. The clock runs on even when
        // the label is gone.
        seconds = std::max(0.f, seconds - Time::Delta());
        Text* text = label.Get();
        if (!text) return;
        // Rounding up shows 00:00 only when nothing is left: 89.4 gives 90 and reads 01:30, while
        // 0.2 still reads 00:01.
        int whole = int(std::ceil(seconds));
        char shown[16];
        std::snprintf(shown, sizeof shown, "%02d:%02d", whole / 60, whole % 60);
        text->text = shown;
    }
};

// A fixed scatter of directions: the same planet every run.
Vector3 Scatter(int i) {
    // The golden angle in radians, which spreads successive points around the axis without lining
    // them up.
    float golden = 2.39996323f;
    // Heights step evenly from 0.964 at i = 0 to 0.036 at i = 13, so the directions cover the
    // upper half only. The 14 has to match the loop count in BuildWorld; r then makes each result
    // unit length.
    float y = 1 - (float(i) + 0.5f) / 14.f;
    float r = std::sqrt(std::max(0.f, 1 - y * y));
    float a = golden * float(i) * 1.7f;
    return {std::cos(a) * r, y, std::sin(a) * r};
}

// Both anchors take the same point, so the element keeps a fixed size instead of stretching with
// its parent. The HUD's corner pieces use the same value for anchor and pivot, which makes
// position the gap from that corner: {32, -30} at the top left is 32 in and 30 down.
GameObject& Element(Engine& engine, const std::string& name, GameObject& parent, Vector2 anchor,
                    Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject& object = engine.CreateObject(name, &parent);
    auto& rect = object.AddComponent<UIRect>();
    rect.SetAnchors(anchor, anchor);
    rect.pivot = pivot;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return object;
}

Image& AddImage(GameObject& object, const char* sprite, Color color) {
    auto& image = object.AddComponent<Image>();
    image.sprite = MakeSprite(sprite);
    image.color = color;
    return image;
}

Text& AddText(GameObject& object, std::string content, int size, TextAnchor alignment, Color color,
              bool bold) {
    auto& text = object.AddComponent<Text>();
    text.text = std::move(content);
    text.fontSize = size;
    text.alignment = alignment;
    text.color = color;
    text.bold = bold;
    // Text lets presses through, so one on a button's label reaches the button.
    text.raycastTarget = false;
    return text;
}

void BuildWorld(Engine& engine) {
    GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag(Camera::kMainCameraTag);
    // The position comes first because LookAt aims from where the object stands.
    cameraObject.SetPosition({0, 1.2f, -11});
    cameraObject.LookAt({0, 0.3f, 0});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 55;
    camera.clearFlags = CameraClear::Skybox;

    GameObject& sun = engine.CreateObject("Sun");
    sun.SetEulerAngles({28, 55, 0});
    auto& light = sun.AddComponent<Light>();
    light.color = {1, 0.96f, 0.88f, 1};
    light.intensity = 1.05f;

    RenderSettings& settings = RenderSettings::Of(engine);
    settings.skybox = RenderSettings::MakeDefaultSkybox();
    settings.skybox->SetFloat(RenderSettings::kStarDensity, 0.7f);
    settings.skybox->SetFloat(RenderSettings::kRotation, 20);
    settings.ambientLight = {0.18f, 0.2f, 0.28f, 1};
    engine.CreateObject("Sky").AddComponent<DemoSkyTurn>();

    GameObject& planet = engine.CreateObject("Planet");
    planet.SetTag("earth");
    // The sphere has a radius of 0.5 in its own space, so this scale makes it 2.5 in the world.
    // The shapes' local 0.5 and the beam's 2.5 below both depend on that.
    planet.SetLocalScale({5, 5, 5});
    planet.SetEulerAngles({12, 0, 0});
    planet.AddComponent<MeshRenderer>(
        PrimitiveType::Sphere, std::make_shared<Material>("Planet", Color{0.2f, 0.46f, 0.7f, 1}));
    planet.AddComponent<DemoSpin>();

    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Cone,
                                    PrimitiveType::Cylinder, PrimitiveType::Capsule,
                                    PrimitiveType::Sphere};
    const Color colors[] = {{0.95f, 0.75f, 0.2f, 1},
                            {0.9f, 0.3f, 0.35f, 1},
                            {0.35f, 0.85f, 0.45f, 1},
                            {0.85f, 0.85f, 0.9f, 1},
                            {0.65f, 0.4f, 0.9f, 1}};
    for (int i = 0; i < 14; ++i) {
        Vector3 up = Scatter(i);
        GameObject& shape = engine.CreateObject("Shape" + std::to_string(i + 1), &planet);
        shape.SetTag("shape");
        shape.SetLocalPosition(up * 0.5f);
        // Stand on the surface: the shape's +Y along the surface normal.
        Vector3 side = std::fabs(up.y) < 0.9f ? Cross(up, Vector3::Up()).Normalized()
                                              : Cross(up, Vector3::Right()).Normalized();
        // The side vector came from a cross product with Y, or with X when up is nearly vertical,
        // since crossing nearly parallel vectors gives almost zero. Only the first shape, with
        // up.y at 0.964, takes the X branch; the second is at 0.893. Side and up are perpendicular
        // unit vectors, so this one has unit length too.
        Vector3 forward = Cross(side, up);
        shape.SetLocalRotation(Quaternion::LookRotation(forward, up));
        // Sizes cycle through 0.11, 0.145 and 0.18, and the planet's scale multiplies them by 5.
        // With five types against three sizes, a pairing would first repeat at the 16th shape.
        float s = 0.11f + 0.035f * float(i % 3);
        PrimitiveType type = shapes[i % 5];
        shape.SetLocalScale(type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule
                                ? Vector3{s * 0.8f, s * 0.7f, s * 0.8f}
                                : Vector3{s, s, s});
        // The colour index depends only on i % 5, so each type keeps one colour: every cone, at i
        // % 5 = 1, takes colors[3].
        shape.AddComponent<MeshRenderer>(type,
                                         std::make_shared<Material>("Shape", colors[(i * 3) % 5]));
    }

    // The laser: from a fire point at the lower right to a spot on the planet's face.
    Vector3 firePoint{4.2f, -2.6f, -6.5f};
    // Scaling the unit direction by the planet's radius puts the point on its surface, about
    // (-0.62, 0.56, -2.36), on the side facing the camera.
    Vector3 hit = Vector3{-1.2f, 1.1f, -4.6f}.Normalized() * 2.5f;
    GameObject& beam = engine.CreateObject("Beam");
    auto& line = beam.AddComponent<LineRenderer>();
    line.SetPositions(std::vector<Vector3>{firePoint, hit});
    line.startWidth = 0.16f;
    line.endWidth = 0.1f;
    line.startColor = {1, 0.18f, 0.08f, 1};
    line.endColor = {1, 0.3f, 0.1f, 1};

    GameObject& sparks = engine.CreateObject("Sparks");
    sparks.SetPosition(hit);
    // Twice the hit point lies on the same ray from the planet's centre, so the sparks face
    // straight out from the surface.
    sparks.LookAt(hit * 2);
    auto& burst = sparks.AddComponent<ParticleSystem>();
    burst.simulationSpace = SimulationSpace::World;
    burst.startColor = {1, 0.6f, 0.2f, 0.35f};
    burst.startSize = 0.08f;
    burst.startSpeed = 2.2f;
    burst.startLifetime = 0.7f;
    burst.shapeAngle = 55;
    burst.rateOverTime = 60;
    burst.endSizeFactor = 0.3f;
    burst.endAlphaFactor = 0;
    burst.gravityModifier = 0.25f;
    burst.Play();
    // One second is longer than the 0.7 s lifetime, so the spray starts at its steady size, about
    // 60 * 0.7 = 42 sparks.
    burst.Simulate(1.0f);
}

void BuildHud(Engine& engine) {
    GameObject& hud = engine.CreateObject("HUD");
    auto& canvas = hud.AddComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    // The whole layout stays on screen, a phone held upright too.
    canvas.matchMode = CanvasMatchMode::Expand;

    const Color panel{0.05f, 0.07f, 0.14f, 0.72f};
    const Color accent{1, 0.32f, 0.16f, 1};

    GameObject& bar = Element(engine, "DamageBar", hud, {0, 1}, {0, 1}, {32, -30}, {380, 30});
    AddImage(bar, "bar", panel);
    // Centred and 8 units smaller each way, which leaves a rim of 4 around the fill.
    GameObject& fill =
        Element(engine, "healthBar", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {372, 22});
    auto& fillImage = AddImage(fill, "bar", accent);
    fillImage.type = ImageType::Filled;
    fillImage.fillMethod = FillMethod::Horizontal;
    fillImage.SetFillAmount(0.65f);
    GameObject& barLabel =
        Element(engine, "DamageLabel", hud, {0, 1}, {0, 1}, {34, -66}, {380, 26});
    AddText(barLabel, "DAMAGE", 18, TextAnchor::MiddleLeft, {0.85f, 0.88f, 1, 0.9f}, true);

    GameObject& titleBack =
        Element(engine, "TitlePanel", hud, {0.5f, 1}, {0.5f, 1}, {0, -22}, {460, 64});
    AddImage(titleBack, "panel", panel);
    GameObject& title =
        Element(engine, "Title", titleBack, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 56});
    AddText(title, "ORBIT SWEEP", 36, TextAnchor::MiddleCenter, Color::White(), true);

    // The pause button takes up 28 to 96 units from the right edge, so 118 leaves a gap of 22
    // beside it.
    GameObject& timer = Element(engine, "Timer", hud, {1, 1}, {1, 1}, {-118, -28}, {150, 44});
    auto& timerText =
        AddText(timer, "01:30", 34, TextAnchor::MiddleRight, {1, 0.93f, 0.6f, 1}, true);
    // The starting text 01:30 equals the component's default of 90 seconds, so the first update
    // causes no jump.
    timer.AddComponent<DemoCountdown>().label = Ref<Text>(&timerText);

    GameObject& pause = Element(engine, "PauseButton", hud, {1, 1}, {1, 1}, {-28, -24}, {68, 68});
    AddImage(pause, "button", {0.25f, 0.55f, 0.95f, 1});
    pause.AddComponent<Button>();
    GameObject& pauseIcon =
        Element(engine, "PauseIcon", pause, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {38, 38});
    // The icon lies over the button and must not catch the press meant for it.
    AddImage(pauseIcon, "pause", Color::White()).raycastTarget = false;

    GameObject& play = Element(engine, "PlayButton", hud, {0.5f, 0}, {0.5f, 0}, {0, 36}, {260, 76});
    AddImage(play, "button", {0.2f, 0.75f, 0.4f, 1});
    auto& playButton = play.AddComponent<Button>();
    playButton.onClick.AddListener([] { Log::Info("PlayButton clicked"); });
    GameObject& playIcon =
        Element(engine, "PlayIcon", play, {0, 0.5f}, {0, 0.5f}, {26, 0}, {40, 40});
    AddImage(playIcon, "play", Color::White()).raycastTarget = false;
    GameObject& playLabel =
        Element(engine, "PlayLabel", play, {0.5f, 0.5f}, {0.5f, 0.5f}, {18, 0}, {180, 60});
    AddText(playLabel, "PLAY", 34, TextAnchor::MiddleCenter, Color::White(), true);

    const char* icons[] = {"music", "effects_off", "vibration", "lock", "star", "arrow_right"};
    // The count must match the icons array, whose entries serve as both sprite names and object
    // name endings. A step of 58 with discs 46 wide leaves gaps of 12; index 4, the star, is
    // tinted yellow.
    for (int i = 0; i < 6; ++i) {
        GameObject& icon = Element(engine, std::string("Icon_") + icons[i], hud, {0, 0}, {0, 0},
                                   {28 + float(i) * 58, 28}, {46, 46});
        AddImage(icon, "circle", panel).raycastTarget = false;
        GameObject& glyph = Element(engine, std::string("Glyph_") + icons[i], icon, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {0, 0}, {30, 30});
        AddImage(glyph, icons[i], i == 4 ? Color{1, 0.85f, 0.3f, 1} : Color::White())
            .raycastTarget = false;
    }
}

}  // namespace

void BuildRenderDemo(Engine& engine) {
    engine.System<UIEventSystem>();
    BuildWorld(engine);
    BuildHud(engine);
}

}  // namespace content
