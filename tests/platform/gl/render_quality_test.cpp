/*
 * Checks how a renderer's name and the player's choice select the quality settings. Auto depends
 * on whether the name is that of a software renderer, while Low and High ignore the name.
 */
#include "platform/gl/render_quality.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// An empty name counts as hardware, so Auto then gives the full settings.
TEST(RenderQuality, AutoPicksTheLightSettingsOnlyWhereASoftwareRendererDraws) {
    struct Row {
        const char* glRenderer;
        bool software;
    } rows[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        // A browser's unmasked WebGL renderer.
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), "
         "SwiftShader driver)",
         true},
        {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        // A GPU driver built with LLVM names it too: not a software renderer.
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},
    };
    // Zero and one both mean no multisampling, so either value passes.
    EXPECT_LE(RenderQuality::Light().samples, 1) << "multisampling is what costs most";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.glRenderer);
        // The name test is checked apart from the choice built on it, so a failure shows which of
        // the two went wrong.
        EXPECT_EQ(IsSoftwareRenderer(row.glRenderer), row.software);
        EXPECT_EQ(ChooseQuality(QualityChoice::Auto, row.glRenderer),
                  row.software ? RenderQuality::Light() : RenderQuality::Full());
        // What the player forces holds on any renderer.
        EXPECT_EQ(ChooseQuality(QualityChoice::Low, row.glRenderer), RenderQuality::Light());
        EXPECT_EQ(ChooseQuality(QualityChoice::High, row.glRenderer), RenderQuality::Full());
    }
}

TEST(RenderQuality, OnlyTheThreeWordsOfTheCommandLineAreChoices) {
    EXPECT_EQ(ParseQualityChoice("low"), QualityChoice::Low);
    EXPECT_EQ(ParseQualityChoice("high"), QualityChoice::High);
    EXPECT_EQ(ParseQualityChoice("auto"), QualityChoice::Auto);
    // The whole word must match exactly: upper case, a trailing blank and the empty string yield
    // no choice, rather than falling back to Auto.
    for (const char* word : {"", "LOW", "medium", "low "}) EXPECT_FALSE(ParseQualityChoice(word));
}

}  // namespace
}  // namespace engine
