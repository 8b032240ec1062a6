/*
 * Draws small scenes offscreen and checks single pixels or counts of pixels against what geometry
 * and blending predict. Each test adds cameras, shapes, beams or particles to the fixture's
 * engine, and Draw then renders the engine's present state, so a test can change an object and
 * draw again to compare. PixelAt counts rows from the bottom, as the camera's screen points do.
 * With the default 60 degree view and 90 rows, one unit at distance 5 spans about 15.6 pixels,
 * which is how the sample positions follow from the scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/desktop/offscreen_fixture.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"

namespace engine::testing {
namespace {

using SceneRendererTest = OffscreenTest;

// Places one evenly scaled shape with a material of its own, so changing one shape's colour or
// blending cannot affect another. The caller may go on to turn it or move it to another layer.
GameObject& AddShape(Engine& engine, PrimitiveType type, Vector3 at, float size, Color color,
                     bool lit, BlendMode blend = BlendMode::Opaque) {
    GameObject& object = engine.CreateObject("Shape");
    object.SetPosition(at);
    object.SetLocalScale({size, size, size});
    object.AddComponent<MeshRenderer>(type, std::make_shared<Material>("Shape", color, lit, blend));
    return object;
}

TEST_F(SceneRendererTest, UnlitMaterialShowsItsColourAsGiven) {
    AddCamera();
    AddShape(engine, PrimitiveType::Cube, {0, 0, 5}, 2, {0.8f, 0.4f, 0.2f, 1}, false);
    RgbaImage image = Draw();
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    // Each channel is the material's value times 255, with no lighting or gamma step: 0.8 gives
    // 204, 0.4 gives 102 and 0.2 gives 51.
    EXPECT_TRUE(Close(PixelAt(image, width / 2, height / 2), {204, 102, 51}, 2));
    EXPECT_TRUE(Close(PixelAt(image, 2, 2), {0, 0, 0}, 0));
}

TEST_F(SceneRendererTest, FacesTowardTheSunAreLitAndFacesAwayGetAmbientOnly) {
    AddCamera();
    // An ambient of 0.2 on white gives about 51, which lies between the limits of 30 and 80 set
    // for the far side. The lower limit fails if ambient light is lost, the upper one if sunlight
    // leaks round.
    RenderSettings::Of(engine).ambientLight = {0.2f, 0.2f, 0.2f, 1};
    GameObject& sun = engine.CreateObject("Sun");
    sun.SetEulerAngles({0, 90, 0});  // light travels along +X: the left side faces it
    sun.AddComponent<Light>();
    AddShape(engine, PrimitiveType::Sphere, {0, 0, 5}, 4, {1, 1, 1, 1}, true);
    RgbaImage image = Draw();
    Rgb sunward = PixelAt(image, width / 2 - 25, height / 2);
    Rgb away = PixelAt(image, width / 2 + 25, height / 2);
    EXPECT_GT(sunward.Luma(), 150);
    // The far side has the ambient light and the faint rim only.
    EXPECT_LT(away.Luma(), 80);
    EXPECT_GT(away.Luma(), 30);
}

TEST_F(SceneRendererTest, BackFacesAreNotDrawn) {
    // A quad faces -Z: seen from behind (the camera looking back at it), it is not there.
    AddCamera();
    GameObject& quad = AddShape(engine, PrimitiveType::Quad, {0, 0, 3}, 3, {1, 1, 1, 1}, false);
    EXPECT_GT(PixelAt(Draw(), width / 2, height / 2).Luma(), 250);
    // Turned in place, the quad still covers the centre pixel, so black there can only mean that
    // its back was left out.
    quad.SetEulerAngles({0, 180, 0});
    EXPECT_EQ(PixelAt(Draw(), width / 2, height / 2).Luma(), 0);
}

TEST_F(SceneRendererTest, CamerasDrawByDepthIntoTheirPartOfTheScreen) {
    struct Case {
        float fullDepth, halfDepth;
        Rgb left, right;
    };
    const Case cases[] = {
        {0, 1, {255, 0, 0}, {0, 255, 0}},  // the right-half camera draws last, over the other
        {1, 0, {255, 0, 0}, {255, 0, 0}},  // the full-screen camera draws last, over all of it
    };
    Camera& full = AddCamera(Color::Red());
    Camera& half = AddCamera(Color::Green());
    // The rectangle is in fractions of the screen: left, bottom, width, height. Here it covers
    // columns 80 to 159, so the samples at columns 10 and 150 fall one in each half.
    half.rect = {0.5f, 0, 0.5f, 1};
    for (const Case& c : cases) {
        // Cameras draw in rising order of depth, and each one's clear covers its own rectangle.
        // When the full-screen camera comes second, its red clear wipes out the green half.
        full.depth = c.fullDepth;
        half.depth = c.halfDepth;
        RgbaImage image = Draw();
        EXPECT_TRUE(Close(PixelAt(image, 10, height / 2), c.left, 1)) << "depths " << c.fullDepth;
        EXPECT_TRUE(Close(PixelAt(image, width - 10, height / 2), c.right, 1))
            << "depths " << c.fullDepth;
    }
}

// The light settings draw the 3D view smaller and stretch it: every camera must still fill
// its own part of the whole frame, up to its far edges.
TEST_F(SceneRendererTest, AtTheLightSettingsTheSmallerViewStillFillsTheFrame) {
    OffscreenRenderer::Options options;
    options.quality = QualityChoice::Low;
    std::string why;
    // A second renderer over the same engine, since the fixture's own is fixed at high quality. It
    // shares the screen size and the scene.
    auto light = OffscreenRenderer::Create(engine, options, why);
    ASSERT_TRUE(light) << why;
    ASSERT_LT(light->Quality().sceneScale, 1);
    AddCamera(Color::Red());
    AddCamera(Color::Green()).rect = {0.5f, 0, 0.5f, 1};
    AddShape(engine, PrimitiveType::Cube, {0, 0, 5}, 1, Color::White(), false);
    RgbaImage image = light->Capture();
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    // The samples lie one pixel from the frame's edges, where a view that was not stretched all
    // the way would leave a gap.
    EXPECT_TRUE(Close(PixelAt(image, 1, 1), {255, 0, 0}, 1));
    EXPECT_TRUE(Close(PixelAt(image, 1, height - 2), {255, 0, 0}, 1));
    EXPECT_TRUE(Close(PixelAt(image, width - 2, height - 2), {0, 255, 0}, 1));
    // Column 120 is the middle of the right half, columns 80 to 159, so the cube appears there
    // only if the camera's rectangle is scaled along with the view.
    EXPECT_TRUE(Close(PixelAt(image, width * 3 / 4, height / 2), {255, 255, 255}, 1))
        << "the half-screen camera sees the cube in its middle";
}

TEST_F(SceneRendererTest, DepthOnlyCameraDrawsOverWhatIsThere) {
    Camera& below = AddCamera({0, 0, 1, 1});
    below.cullingMask = 0;  // draws nothing but its clear
    Camera& overlay = AddCamera();
    overlay.depth = 1;
    // Only depth is cleared, so the blue beneath survives wherever the overlay draws nothing. Had
    // it cleared colour too, the corner would show its black background.
    overlay.clearFlags = CameraClear::DepthOnly;
    AddShape(engine, PrimitiveType::Cube, {0, 0, 5}, 1, {1, 1, 1, 1}, false);
    RgbaImage image = Draw();
    EXPECT_TRUE(Close(PixelAt(image, width / 2, height / 2), {255, 255, 255}, 1));
    EXPECT_TRUE(Close(PixelAt(image, 3, 3), {0, 0, 255}, 1));
}

TEST_F(SceneRendererTest, CullingMaskLeavesOutOtherLayers) {
    Camera& camera = AddCamera();
    GameObject& cube = AddShape(engine, PrimitiveType::Cube, {0, 0, 5}, 2, {1, 1, 1, 1}, false);
    cube.SetLayer(3);
    // Bit n of the mask stands for layer n. This mask has every bit but the cube's, and the later
    // one has that bit alone.
    camera.cullingMask = ~(1u << 3);
    EXPECT_EQ(PixelAt(Draw(), width / 2, height / 2).Luma(), 0);
    camera.cullingMask = 1u << 3;
    EXPECT_GT(PixelAt(Draw(), width / 2, height / 2).Luma(), 250);
}

TEST_F(SceneRendererTest, SeeThroughShapesBlendFarthestFirst) {
    AddCamera();
    // Created near first, so only sorting by distance puts the red one on top.
    AddShape(engine, PrimitiveType::Quad, {0, 0, 3}, 2, {1, 0, 0, 0.6f}, false, BlendMode::Alpha);
    // Both quads cover the centre. Drawn in the order of creation, blue would end on top and the
    // two values would trade places, with red near 61 and blue 153.
    AddShape(engine, PrimitiveType::Quad, {0, 0, 6}, 6, {0, 0, 1, 0.6f}, false, BlendMode::Alpha);
    Rgb overlap = PixelAt(Draw(), width / 2, height / 2);
    // Red over blue over black: r = 0.6, b = 0.4 × 0.6.
    EXPECT_TRUE(Close(overlap, {153, 0, 61}, 3));
}

TEST_F(SceneRendererTest, AdditiveBeamAddsItsColourAlongItsLength) {
    AddCamera({0.4f, 0.4f, 0.4f, 1});
    GameObject& beamObject = engine.CreateObject("Beam");
    auto& beam = beamObject.AddComponent<LineRenderer>();
    // At distance 5 the beam reaches about 62 columns either side of the centre, from 18 to 142,
    // so all three samples fall on it and clear of its ends.
    beam.SetPositions(std::vector<Vector3>{{-4, 0, 5}, {4, 0, 5}});
    beam.startWidth = beam.endWidth = 0.3f;
    beam.startColor = beam.endColor = {0, 1, 0, 1};
    RgbaImage image = Draw();
    for (int x : {30, 80, 130}) {
        Rgb centre = PixelAt(image, x, height / 2);
        // Added to the grey: green saturates; red and blue keep the background's, plus the
        // little the hot core adds to every channel.
        EXPECT_GT(centre.g, 240) << "x " << x;
        EXPECT_GE(centre.r, 101) << "x " << x;
        EXPECT_LT(centre.r, 145) << "x " << x;
        EXPECT_EQ(centre.r, centre.b) << "x " << x;
    }
    // The beam is under 5 rows high here, so 25 rows above its middle only the background's 0.4 ×
    // 255 = 102 remains.
    EXPECT_TRUE(Close(PixelAt(image, 80, height / 2 + 25), {102, 102, 102}, 1));
}

TEST_F(SceneRendererTest, BeamStripFacesTheCamera) {
    // A beam running straight away from the camera shows as a spot, not as nothing.
    AddCamera();
    auto& beam = engine.CreateObject("Beam").AddComponent<LineRenderer>();
    // Being one unit to the side, the ends project about 19 and 2 columns right of the centre. The
    // strip between them is a wedge of some 90 pixels, far above the 20 asked for; on the axis
    // itself both ends would fall on one point.
    beam.SetPositions(std::vector<Vector3>{{1, 0, 4}, {1, 0, 40}});
    beam.startWidth = beam.endWidth = 0.5f;
    RgbaImage image = Draw();
    int lit = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) lit += PixelAt(image, x, y).Luma() > 100;
    EXPECT_GT(lit, 20);
}

TEST_F(SceneRendererTest, ParticlesDrawAsRoundCameraFacingSpots) {
    Camera& camera = AddCamera();
    GameObject& emitter = engine.CreateObject("Sparks");
    auto& sparks = emitter.AddComponent<ParticleSystem>();
    // With playing on awake turned off, the one particle emitted by hand is the only one in the
    // picture, and its zero velocity keeps it where it is put.
    sparks.playOnAwake = false;
    EmitParams one;
    one.position = Vector3{0, 0, 5};
    one.velocity = Vector3{};
    one.startSize = 2;
    one.startColor = Color{1, 0.5f, 0, 1};
    sparks.Emit(one);
    RgbaImage image = Draw();
    Vector3 centre = camera.WorldToScreenPoint({0, 0, 5});
    // With a half size of 1, the point (0.95, 0.95) is inside the particle's square but about 1.34
    // from its centre, outside the circle, so it must stay black.
    Vector3 corner = camera.WorldToScreenPoint({0.95f, 0.95f, 5});
    Rgb middle = PixelAt(image, int(centre.x), int(centre.y));
    EXPECT_GT(middle.r, 240);
    EXPECT_NEAR(middle.g, 128, 6);
    EXPECT_EQ(PixelAt(image, int(corner.x), int(corner.y)).Luma(), 0) << "a square, not a spot";
}

TEST_F(SceneRendererTest, AParticleCoversAtMostHalfTheViewsHeightHoweverNearItIs) {
    struct Case {
        float distance;
        int tallest, shortest;  // rows lit down the middle of the 90 rows
    };
    // Size 2 in a 60 degree view: 0.35 of the height at 5, three and a half heights at 0.5.
    const Case cases[] = {{5, 33, 26}, {0.5f, 46, 38}};
    AddCamera();
    auto& sparks = engine.CreateObject("Sparks").AddComponent<ParticleSystem>();
    sparks.playOnAwake = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // Without this the particle of the case before would still be drawn and add its rows to
        // the count.
        sparks.Clear();
        EmitParams one;
        one.position = Vector3{0, 0, c.distance};
        one.velocity = Vector3{};
        one.startSize = 2;
        one.startColor = Color{1, 0.5f, 0, 1};
        sparks.Emit(one);
        RgbaImage image = Draw();
        int rows = 0;
        for (int y = 0; y < height; ++y) rows += PixelAt(image, width / 2, y).Luma() > 4;
        EXPECT_LE(rows, c.tallest);
        EXPECT_GE(rows, c.shortest);
    }
}

class SkyTest : public OffscreenTest {
  protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        // GTEST_SKIP returns only from the base SetUp, so this one carries on after a skip and has
        // to leave by itself when there is no renderer.
        if (!renderer) return;
        Camera& camera = AddCamera(Color::Black(), 90);
        camera.clearFlags = CameraClear::Skybox;
        sky = RenderSettings::MakeDefaultSkybox();
        // The fixture and the render settings share this one material, so a test that edits it
        // through sky changes what the next Draw shows.
        RenderSettings::Of(engine).skybox = sky;
    }
    // Pixels clearly brighter than the sky around them.
    static int Stars(const RgbaImage& image) {
        int count = 0;
        // The margin of two keeps the samples two columns to the left and right inside the image,
        // where PixelAt would otherwise clamp them to the edge.
        for (int y = 2; y < image.height - 2; ++y)
            for (int x = 2; x < image.width - 2; ++x) {
                int here = PixelAt(image, x, y).Luma();
                int around = PixelAt(image, x - 2, y).Luma() + PixelAt(image, x + 2, y).Luma();
                // Half the sum is the mean of the two neighbours, so a pixel must exceed it by
                // more than 40: neighbours of 20 and 30 require at least 66. This counts pixels,
                // so a wide star may add more than one.
                count += here > around / 2 + 40;
            }
        return count;
    }
    std::shared_ptr<Material> sky;
};

TEST_F(SkyTest, GradientRunsFromBottomThroughHorizonToTop) {
    // Stars are turned off so that a bright one cannot land on a sampled pixel and upset the
    // colours.
    sky->SetFloat(RenderSettings::kStarDensity, 0);
    sky->SetColor(RenderSettings::kTopColor, Color::Red());
    sky->SetColor(RenderSettings::kHorizonColor, Color::Green());
    sky->SetColor(RenderSettings::kBottomColor, {0, 0, 1, 1});
    RgbaImage image = Draw();
    Rgb top = PixelAt(image, width / 2, height - 1), middle = PixelAt(image, width / 2, height / 2),
        bottom = PixelAt(image, width / 2, 0);
    // The 90 degree view reaches only 45 degrees above and below the horizon, short of straight up
    // or down, so the edge rows are asked for the stronger colour, not the pure one.
    EXPECT_GT(top.r, top.g);
    EXPECT_GT(middle.g, 220);
    EXPECT_LT(middle.r, 40);
    EXPECT_LT(middle.b, 40);
    EXPECT_GT(bottom.b, bottom.g);
    EXPECT_EQ(Stars(image), 0);
}

TEST_F(SkyTest, StarsFollowTheDensityAndTheRotation) {
    width = 320;
    height = 180;
    // SetUp has already passed the old size to the screen, so changing width and height alone
    // would not alter the frame.
    Screen::Of(engine).SetSize(width, height);
    sky->SetFloat(RenderSettings::kStarDensity, 1);
    sky->SetFloat(RenderSettings::kRotation, 0);
    RgbaImage still = Draw();
    EXPECT_GT(Stars(still), 10);

    sky->SetFloat(RenderSettings::kRotation, 30);
    RgbaImage turned = Draw();
    // 390 is 360 + 30, a full turn more, so the picture should repeat. Rounding of the angle may
    // shift a few values, hence the allowance of differences up to 8 and of one value in 500
    // beyond that.
    sky->SetFloat(RenderSettings::kRotation, 390);
    RgbaImage turnedOnceMore = Draw();
    EXPECT_NE(still.pixels, turned.pixels);
    int differing = 0;
    for (size_t i = 0; i < turned.pixels.size(); ++i)
        differing += std::abs(int(turned.pixels[i]) - int(turnedOnceMore.pixels[i])) > 8;
    EXPECT_LT(differing, int(turned.pixels.size() / 500)) << "390 degrees is 30 degrees";

    // An exposure of zero must scale the whole sky to black, even with the stars at full density.
    sky->SetFloat(RenderSettings::kExposure, 0);
    EXPECT_EQ(PixelAt(Draw(), width / 2, height / 2).Luma(), 0);
}

TEST_F(SkyTest, ShowsOnlyWhereNoOpaqueShapeStandsAndUnderSeeThroughOnes) {
    sky->SetFloat(RenderSettings::kStarDensity, 0);
    sky->SetColor(RenderSettings::kHorizonColor, Color::Green());
    AddShape(engine, PrimitiveType::Cube, {0, 0, 5}, 2, Color::Red(), false);
    AddShape(engine, PrimitiveType::Cube, {-3, 0, 4}, 1, {0, 0, 1, 0.5f}, false, BlendMode::Alpha);
    RgbaImage image = Draw();
    EXPECT_TRUE(Close(PixelAt(image, width / 2, height / 2), {255, 0, 0}, 1));
    // In this 90 degree view the red cube reaches about 11 columns from the centre, so 30 columns
    // away there is only sky, near the green horizon.
    Rgb beside = PixelAt(image, width / 2 + 30, height / 2);
    EXPECT_GT(beside.g, 200);
    EXPECT_LT(beside.r, 40);
    // SetUp keeps no reference to its camera; as the only one in the scene, it is the first in
    // draw order.
    Vector3 glass = Camera::AllInDrawOrder(engine).front()->WorldToScreenPoint({-3, 0, 4});
    Rgb through = PixelAt(image, int(glass.x), int(glass.y));
    // At half opacity, blue over the green horizon gives roughly 127 of each. Drawing the sky
    // after the cube would hide the blue, and leaving the sky out behind it would lose the green.
    EXPECT_GT(through.b, 100) << "the see-through cube is over the sky";
    EXPECT_GT(through.g, 80) << "and the sky under it";
}

TEST_F(SkyTest, NoSkyMaterialClearsToTheBackgroundColour) {
    // The camera's clear flag still asks for a sky; with no material to draw, its background
    // colour is used instead, 0.2, 0.4 and 0.6 giving 51, 102 and 153.
    RenderSettings::Of(engine).skybox = nullptr;
    Camera::AllInDrawOrder(engine).front()->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    EXPECT_TRUE(Close(PixelAt(Draw(), 5, 5), {51, 102, 153}, 1));
}

}  // namespace
}  // namespace engine::testing
