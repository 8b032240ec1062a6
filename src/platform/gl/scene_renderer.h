#pragma once

#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/material.h"

namespace engine {
class Camera;
class Engine;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace engine::gl {

// Draws the rendering model into the bound framebuffer: for every camera in draw order, its
// clear (sky, colour or depth only), the opaque shapes nearest first, lit by the sun, ambient
// light and up to four point lights, then everything see-through from back to front (by sorting
// order first): beams as camera-facing strips, particles as billboards of at most half the
// view's height.
class SceneRenderer {
  public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context; false with `why` when a program does not build.
    bool Init(std::string& why);
    // The framebuffer must be `width` × `height`: the Screen's size, which the cameras use,
    // times `pixelScale` (below 1 for a view drawn smaller than the frame).
    void Draw(Engine& engine, int width, int height, float pixelScale);

  private:
    struct GlowVertex {
        Vector3 position;
        Color color;
        float shapeX, shapeY;
    };
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct Item;
    struct Lights;

    void DrawCamera(Engine& engine, const Camera& camera, const std::vector<Item>& items,
                    const Lights& lights, float pixelScale);
    void DrawSky(Engine& engine, const Camera& camera, const Matrix4& projection, float viewportX,
                 float viewportY, float viewportWidth, float viewportHeight);
    // What every mesh a camera sees shares: set once on the mesh program, before its meshes.
    void SetMeshView(const Matrix4& viewProjection, Vector3 eye, const Lights& lights);
    void DrawMesh(const MeshRenderer& mesh);
    void DrawLine(const LineRenderer& line, const Matrix4& viewProjection, Vector3 eye,
                  Vector3 cameraRight);
    // Each particle at most `sizeCap` times its distance ahead of the camera across.
    void DrawParticles(const ParticleSystem& system, const Matrix4& viewProjection,
                       const Matrix4& view, Vector3 cameraRight, Vector3 cameraUp, float sizeCap);
    void FlushGlow(int kind, BlendMode blend, Color tint, const Matrix4& viewProjection);
    static void SetBlend(BlendMode blend);

    GlProgram meshProgram_;
    GlProgram glowProgram_;
    GlProgram skyProgram_;
    MeshBuffers meshes_[7];
    GLuint glowVao_ = 0, glowVbo_ = 0;
    GLuint skyVao_ = 0;
    std::vector<GlowVertex> glow_;
    bool ready_ = false;

    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, color, lit, cameraPosition, ambient, hasSun,
            sunDirection, sunColor, pointCount, pointPositionRange, pointColor;
    } mu_{};
    struct GlowUniforms {
        GLint viewProjection, kind, blend, tint;
    } gu_{};
    struct SkyUniforms {
        GLint inverseViewProjection, viewport, rotation, top, horizon, bottom, starDensity,
            exposure, pixelAngle;
    } su_{};
};

}  // namespace engine::gl
