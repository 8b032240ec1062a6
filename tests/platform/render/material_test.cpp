/*
 * Checks how a Material stores named colours and floats, and how renderers share or own one. An
 * edit through SharedMaterial reaches each renderer that holds the same pointer, whereas
 * GetMaterial first gives the renderer a private copy if others hold the material too. A renderer
 * created without a material gets a default of its own. The last test treats the sky rotation as
 * an ordinary float property of the material in the engine's RenderSettings.
 */
#include "platform/render/material.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

using namespace engine;

namespace {
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
}

TEST(Material, NamedPropertiesKeepTheirValuesAndMissingOnesReadAsZero) {
    Material material("Bulb", Color::White());
    EXPECT_EQ(material.GetColor(), Color::White());
    EXPECT_TRUE(material.HasColor("_Color"));

    uint64_t before = material.Version();
    material.SetColor("_Color", kYellow);
    material.SetColor("_EmissionColor", Color::Red());
    material.SetFloat("_Rotation", 12.5f);
    material.SetFloat("_Rotation", 13);
    EXPECT_GT(material.Version(), before);

    EXPECT_EQ(material.GetColor(), kYellow);
    EXPECT_EQ(material.GetColor("_EmissionColor"), Color::Red());
    EXPECT_EQ(material.GetFloat("_Rotation"), 13);
    // The second write to _Rotation replaces the value in place, so the list of floats still has
    // one entry.
    EXPECT_EQ(material.Floats().size(), 1u);

    // A missing property reads as 0 or clear, which a stored value could equal too; only the Has
    // calls tell the two apart.
    EXPECT_FALSE(material.HasFloat("_Glossiness"));
    EXPECT_EQ(material.GetFloat("_Glossiness"), 0);
    EXPECT_FALSE(material.HasColor("_TintColor"));
    EXPECT_EQ(material.GetColor("_TintColor"), Color::Clear());
}

TEST(Material, SharedMaterialChangesEveryRendererAndOwnMaterialOnlyOne) {
    Engine engine;
    auto shared = std::make_shared<Material>("Bulb");
    MeshRenderer& a =
        engine.CreateObject("A").AddComponent<MeshRenderer>(PrimitiveType::Sphere, shared);
    MeshRenderer& b =
        engine.CreateObject("B").AddComponent<MeshRenderer>(PrimitiveType::Sphere, shared);

    a.SharedMaterial()->SetColor(Color::Green());
    EXPECT_EQ(b.SharedMaterial()->GetColor(), Color::Green());

    // The material is also held by `b` and `shared`, so this call copies it before the edit: `a`
    // turns yellow and the other two stay green.
    a.GetMaterial().SetColor(kYellow);
    EXPECT_EQ(a.SharedMaterial()->GetColor(), kYellow);
    EXPECT_EQ(b.SharedMaterial()->GetColor(), Color::Green());
    EXPECT_EQ(shared->GetColor(), Color::Green());
    // The copy is made once: later edits keep going to the same private material.
    Material* own = &a.GetMaterial();
    EXPECT_EQ(&a.GetMaterial(), own);

    // Sharing again undoes the private copy.
    a.SetSharedMaterial(shared);
    EXPECT_EQ(a.SharedMaterial(), shared);
}

TEST(Material, RendererWithoutMaterialDrawsWithItsOwnDefault) {
    Engine engine;
    MeshRenderer& a = engine.CreateObject("A").AddComponent<MeshRenderer>();
    MeshRenderer& b = engine.CreateObject("B").AddComponent<MeshRenderer>();
    ASSERT_NE(a.SharedMaterial(), nullptr);
    // The defaults must be separate objects, or an edit through SharedMaterial on one renderer
    // would show on the other.
    EXPECT_NE(a.SharedMaterial(), b.SharedMaterial());
    EXPECT_TRUE(a.SharedMaterial()->lit);
    Material* before = a.SharedMaterial().get();
    a.GetMaterial().SetColor(Color::Red());
    EXPECT_EQ(a.SharedMaterial().get(), before);  // already its own: no copy

    LogCapture log;
    // Null does not leave the renderer without a material: it logs one warning and installs a
    // default, whose white shows that the red one was not kept.
    a.SetSharedMaterial(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no material"), 1);
    ASSERT_NE(a.SharedMaterial(), nullptr);
    EXPECT_EQ(a.SharedMaterial()->GetColor(), Color::White());
}

TEST(Material, SkyboxRotationIsAFloatPropertyOfTheSettingsMaterial) {
    Engine engine;
    RenderSettings& settings = RenderSettings::Of(engine);
    ASSERT_NE(settings.skybox, nullptr);
    EXPECT_EQ(&RenderSettings::Of(engine), &settings);
    EXPECT_TRUE(settings.skybox->HasFloat(RenderSettings::kRotation));
    settings.skybox->SetFloat("_Rotation", 42);
    EXPECT_EQ(RenderSettings::Of(engine).skybox->GetFloat("_Rotation"), 42);
}
