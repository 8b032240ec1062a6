/*
 * Draws the engine's 3D content into whichever framebuffer is bound. Draw gathers visible meshes,
 * lines and particles into one list and the lights into one Lights value, then hands both to
 * DrawCamera for each camera in turn. DrawCamera filters by layer, sorts, and draws the opaque
 * items, then the sky, then the blended items. Lines and particles both build triangles in glow_,
 * which FlushGlow uploads and draws. Until Init has succeeded, Draw only clears to black.
 * Blending, culling and depth writes carry over from one step to the next, so a step has to set
 * what it relies on.
 */
#include "platform/gl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/engine.h"
#include "platform/gl/shaders.h"
#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"

namespace engine::gl {

namespace {

// Sizes the arrays in Lights; SetMeshView uploads them at this full length whatever pointCount
// says.
constexpr int kMaxPointLights = 4;
// The most of a view's height that one particle covers: a burst right in front of the camera
// would otherwise blend dozens of whole views (a software renderer shades every pixel of each).
constexpr float kMaxParticleShare = 0.5f;

Vector3 Rgb(Color c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

// Layer n is bit n of the mask: 5, binary 101, shows layers 0 and 2. The range is tested first
// because shifting a 32-bit value by 32 or more is undefined.
bool InMask(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> uint32_t(layer)) & 1u) != 0;
}

}  // namespace

// One thing to draw, with the values needed for filtering and sorting copied out of its renderer.
// The renderer is only pointed at, not owned, so an Item must not outlive the Draw call that made
// it.
struct SceneRenderer::Item {
    enum class Kind { Mesh, Line, Particles };
    Kind kind;
    const Renderer* renderer;
    BlendMode blend;
    int sortingOrder;
    int layer;
    Vector3 position;
    float depth = 0;
};

// The frame's lights, laid out as the mesh program's uniforms take them. A point light has four
// floats for position and range and three for its colour times intensity, so the range of light 2
// is at index 2 * 4 + 3 = 11. Entries from pointCount on stay zero, and the sun's direction and
// colour are set only when hasSun is.
struct SceneRenderer::Lights {
    Vector3 ambient;
    bool hasSun = false;
    Vector3 sunDirection;
    Vector3 sunColor;
    int pointCount = 0;
    float pointPositionRange[kMaxPointLights * 4] = {};
    float pointColor[kMaxPointLights * 3] = {};
};

SceneRenderer::~SceneRenderer() {
    // Init sets ready_ after making its last object, and a shader failure returns before the
    // first, so there is nothing to delete without it.
    if (!ready_ || !glDeleteBuffers) return;
    for (MeshBuffers& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteVertexArrays(1, &glowVao_);
    glDeleteBuffers(1, &glowVbo_);
    glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::Init(std::string& why) {
    if (!meshProgram_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, why) ||
        !glowProgram_.Build("glow", shaders::kGlowVertex, shaders::kGlowFragment, why) ||
        !skyProgram_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, why))
        return false;

    // Filled by position: the names must stay in the order of mu_'s fields, and a swap still
    // compiles because each is a GLint. A uniform the linker dropped gives -1, which the glUniform
    // calls ignore.
    mu_ = {meshProgram_.Uniform("uModel"),
           meshProgram_.Uniform("uNormalMatrix"),
           meshProgram_.Uniform("uViewProjection"),
           meshProgram_.Uniform("uColor"),
           meshProgram_.Uniform("uLit"),
           meshProgram_.Uniform("uCameraPosition"),
           meshProgram_.Uniform("uAmbient"),
           meshProgram_.Uniform("uHasSun"),
           meshProgram_.Uniform("uSunDirection"),
           meshProgram_.Uniform("uSunColor"),
           meshProgram_.Uniform("uPointCount"),
           meshProgram_.Uniform("uPointPositionRange"),
           meshProgram_.Uniform("uPointColor")};
    gu_ = {glowProgram_.Uniform("uViewProjection"), glowProgram_.Uniform("uKind"),
           glowProgram_.Uniform("uBlend"), glowProgram_.Uniform("uTint")};
    su_ = {skyProgram_.Uniform("uInverseViewProjection"),
           skyProgram_.Uniform("uViewport"),
           skyProgram_.Uniform("uRotation"),
           skyProgram_.Uniform("uTop"),
           skyProgram_.Uniform("uHorizon"),
           skyProgram_.Uniform("uBottom"),
           skyProgram_.Uniform("uStarDensity"),
           skyProgram_.Uniform("uExposure"),
           skyProgram_.Uniform("uPixelAngle")};

    for (PrimitiveType type : kAllPrimitiveTypes) {
        const MeshData& data = PrimitiveMesh(type);
        MeshBuffers& m = meshes_[int(type)];
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        for (size_t i = 0; i < data.positions.size(); ++i) {
            const Vector3 p = data.positions[i], n = data.normals[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        // The vertex array remembers this binding, so the buffer must be bound while m.vao is;
        // DrawMesh then binds the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // A vertex is six floats, 24 bytes: the position at byte 0 and the normal at byte 12. The
        // call also records the buffer bound to GL_ARRAY_BUFFER at this moment.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        m.indexCount = GLsizei(data.indices.size());
    }

    // Only the layout is fixed here; the buffer gets its contents in FlushGlow, anew for each line
    // or particle system.
    glGenVertexArrays(1, &glowVao_);
    glBindVertexArray(glowVao_);
    glGenBuffers(1, &glowVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, glowVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlowVertex),
                          reinterpret_cast<const void*>(offsetof(GlowVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(GlowVertex),
                          reinterpret_cast<const void*>(offsetof(GlowVertex, color)));
    glEnableVertexAttribArray(2);
    // Two floats are read from shapeX on, so the field after it in GlowVertex has to stay right
    // behind it.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GlowVertex),
                          reinterpret_cast<const void*>(offsetof(GlowVertex, shapeX)));

    // Left without attributes: a core profile needs some vertex array bound to draw, even when the
    // vertices carry no data.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

void SceneRenderer::SetBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            return;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            return;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
    }
}

void SceneRenderer::Draw(Engine& engine, int width, int height, float pixelScale) {
    // The clear below is clipped by the scissor and skips the depth buffer while depth writes are
    // off, so both are reset first.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ready_) return;

    std::vector<Camera*> cameras = Camera::AllInDrawOrder(engine);
    if (cameras.empty()) return;

    std::vector<Item> items;
    auto add = [&items](Item::Kind kind, const Renderer& r, Vector3 at) {
        if (!r.Visible()) return;
        // Reads through SharedMaterial without a check, so a renderer that says it is visible must
        // have a material.
        items.push_back(
            {kind, &r, r.SharedMaterial()->blend, r.sortingOrder, r.Owner().Layer(), at});
    };
    for (MeshRenderer* m : engine.FindComponents<MeshRenderer>())
        add(Item::Kind::Mesh, *m, m->Owner().Position());
    // A single point makes no segment, and DrawLine divides by the point count less one. The line
    // is sorted by the middle between its two ends: with ends at x = 0 and x = 10 it counts as
    // being at 5, wherever the points between them lie.
    for (LineRenderer* l : engine.FindComponents<LineRenderer>())
        if (l->PositionCount() >= 2)
            add(Item::Kind::Line, *l,
                (l->WorldPosition(0) + l->WorldPosition(l->PositionCount() - 1)) * 0.5f);
    for (ParticleSystem* p : engine.FindComponents<ParticleSystem>())
        if (p->ParticleCount() > 0) add(Item::Kind::Particles, *p, p->Owner().Position());

    Lights lights;
    RenderSettings& settings = RenderSettings::Of(engine);
    lights.ambient = Rgb(settings.ambientLight, settings.ambientIntensity);
    if (Light* sun = Light::Sun(engine)) {
        lights.hasSun = true;
        lights.sunDirection = sun->Direction().Normalized();
        lights.sunColor = Rgb(sun->color, sun->intensity);
    }
    for (Light* light : engine.FindComponents<Light>()) {
        if (!light->Enabled() || light->type != LightType::Point) continue;
        // The lights kept are the first four enabled point lights in the order FindComponents
        // gives, not the nearest ones.
        if (lights.pointCount == kMaxPointLights) break;
        Vector3 p = light->Position();
        float* pr = &lights.pointPositionRange[lights.pointCount * 4];
        pr[0] = p.x, pr[1] = p.y, pr[2] = p.z, pr[3] = light->range;
        Vector3 c = Rgb(light->color, light->intensity);
        float* pc = &lights.pointColor[lights.pointCount * 3];
        pc[0] = c.x, pc[1] = c.y, pc[2] = c.z;
        ++lights.pointCount;
    }

    // Confines the clears in DrawCamera to that camera's rectangle, which the viewport alone would
    // not do.
    glEnable(GL_SCISSOR_TEST);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // With GL_LEQUAL the sky, drawn at the far plane's depth of 1, passes where the depth buffer
    // still holds the cleared 1; GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    for (Camera* camera : cameras) DrawCamera(engine, *camera, items, lights, pixelScale);

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

void SceneRenderer::DrawCamera(Engine& engine, const Camera& camera, const std::vector<Item>& all,
                               const Lights& lights, float pixelScale) {
    // Edges rounded, not sizes: a view that reaches the frame's edge still does once scaled.
    const float s = pixelScale;
    // At a scale of 0.5, a view from 101 to 201 has edges at 50.5 and 100.5, which round to 51 and
    // 101, so it is 50 wide. A neighbour starting at 201 also rounds to 101 and leaves no gap. The
    // least size of 1 keeps DrawSky from dividing by a zero height.
    float vx = std::round(camera.PixelX() * s), vy = std::round(camera.PixelY() * s);
    float vw = std::max(1.f, std::round((camera.PixelX() + camera.PixelWidth()) * s) - vx);
    float vh = std::max(1.f, std::round((camera.PixelY() + camera.PixelHeight()) * s) - vy);
    glViewport(GLint(vx), GLint(vy), GLsizei(vw), GLsizei(vh));
    glScissor(GLint(vx), GLint(vy), GLsizei(vw), GLsizei(vh));
    glDepthMask(GL_TRUE);

    const Matrix4 view = camera.ViewMatrix();
    const Matrix4 projection = camera.ProjectionMatrix();
    const Matrix4 viewProjection = projection * view;

    const auto& sky = RenderSettings::Of(engine).skybox;
    Color background = camera.backgroundColor;
    // The sky comes after the opaque shapes, only where none stands: shading it under them
    // would be wasted, and a software renderer pays for every pixel it shades.
    bool skyAfterOpaque = false;
    switch (camera.clearFlags) {
        case CameraClear::Skybox:
            if (sky) {
                // The colour needs no clearing, since the sky later covers the pixels that no
                // opaque shape took.
                glClear(GL_DEPTH_BUFFER_BIT);
                skyAfterOpaque = true;
                break;
            }
            // Without a skybox material the view falls back to the camera's background colour.
            [[fallthrough]];
        case CameraClear::SolidColor:
            glClearColor(background.r, background.g, background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly:
            // Keeps the colours that earlier cameras drew, so this view is laid over theirs.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
    }

    const GameObject& eyeObject = camera.Owner();
    const Vector3 eye = eyeObject.Position();
    const Vector3 forward = eyeObject.Forward(), right = eyeObject.Right(), up = eyeObject.Up();
    // A particle's largest size at one unit ahead of the camera; it grows with the distance.
    const float halfView = std::clamp(camera.fieldOfView, 0.01f, 179.99f) * kDegToRad * 0.5f;
    // At distance d the view is 2 * d * tan(halfView) high, and the cap is half of that. A field
    // of view of 90 degrees has a tangent of 1, so the cap is 1 per unit of distance.
    const float particleCap = kMaxParticleShare * 2 * std::tan(halfView);

    std::vector<const Item*> opaque, blended;
    for (const Item& item : all) {
        if (!InMask(camera.cullingMask, item.layer)) continue;
        (item.blend == BlendMode::Opaque ? opaque : blended).push_back(&item);
    }
    // Opaque shapes nearest first, so the depth test spares the shading of what they hide (a
    // software renderer pays for every pixel it shades); see-through ones farthest first.
    auto byDepth = [&](const std::vector<const Item*>& items, bool nearestFirst) {
        std::vector<std::pair<float, const Item*>> sorted;
        sorted.reserve(items.size());
        // The distance is measured along the view direction rather than straight to the eye, and
        // is negative behind the camera.
        for (const Item* item : items) sorted.push_back({Dot(item->position - eye, forward), item});
        std::stable_sort(sorted.begin(), sorted.end(),
                         [nearestFirst](const auto& a, const auto& b) {
                             // The sorting order outranks distance: of two blended items, one with
                             // order 1 is drawn after one with order 0 even if it is farther away.
                             // Full ties keep the order in which Draw gathered them, which holds
                             // the picture steady from frame to frame.
                             if (a.second->sortingOrder != b.second->sortingOrder)
                                 return a.second->sortingOrder < b.second->sortingOrder;
                             return nearestFirst ? a.first < b.first : a.first > b.first;
                         });
        return sorted;
    };
    const auto nearFirst = byDepth(opaque, true);
    const auto sorted = byDepth(blended, false);

    glEnable(GL_DEPTH_TEST);
    auto draw = [&](const Item& item) {
        // The casts hold because Draw sets the kind together with the renderer it found by that
        // type.
        switch (item.kind) {
            case Item::Kind::Mesh:
                DrawMesh(static_cast<const MeshRenderer&>(*item.renderer));
                break;
            case Item::Kind::Line:
                DrawLine(static_cast<const LineRenderer&>(*item.renderer), viewProjection, eye,
                         right);
                break;
            case Item::Kind::Particles:
                DrawParticles(static_cast<const ParticleSystem&>(*item.renderer), viewProjection,
                              view, right, up, particleCap);
                break;
        }
    };
    // Sent once for each camera: uniforms stay with their program while others are in use, so
    // DrawMesh adds only what differs between meshes.
    SetMeshView(viewProjection, eye, lights);
    glDepthMask(GL_TRUE);
    for (const auto& [depth, item] : nearFirst) draw(*item);
    // The sky needs the opaque shapes' depths to be hidden by them, and must be there before the
    // blended items mix with it.
    if (skyAfterOpaque) DrawSky(engine, camera, projection, vx, vy, vw, vh);
    glEnable(GL_DEPTH_TEST);
    // Blended items are still tested against the opaque ones but write no depth, so they cannot
    // hide each other.
    glDepthMask(GL_FALSE);
    for (const auto& [depth, item] : sorted) draw(*item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawSky(Engine& engine, const Camera& camera, const Matrix4& projection,
                            float vx, float vy, float vw, float vh) {
    // Made when the first sky is drawn and kept, to supply the colours and numbers that the skybox
    // material does not set.
    static const std::shared_ptr<Material> defaults = RenderSettings::MakeDefaultSkybox();
    const Material& sky = *RenderSettings::Of(engine).skybox;
    auto color = [&](std::string_view name) {
        return Rgb(sky.HasColor(name) ? sky.GetColor(name) : defaults->GetColor(name));
    };
    auto number = [&](std::string_view name) {
        return sky.HasFloat(name) ? sky.GetFloat(name) : defaults->GetFloat(name);
    };
    Matrix4 turnOnly = camera.ViewMatrix();
    // Elements 12 to 14 hold the view's translation. Without it the sky turns with the camera but
    // does not shift as the camera moves.
    turnOnly.m[12] = turnOnly.m[13] = turnOnly.m[14] = 0;

    // At the far plane, behind everything drawn so far.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram_.Use();
    SetUniform(su_.inverseViewProjection, (projection * turnOnly).Inverse());
    glUniform4f(su_.viewport, vx, vy, vw, vh);
    SetUniform(su_.rotation, number(RenderSettings::kRotation));
    SetUniform(su_.top, color(RenderSettings::kTopColor));
    SetUniform(su_.horizon, color(RenderSettings::kHorizonColor));
    SetUniform(su_.bottom, color(RenderSettings::kBottomColor));
    SetUniform(su_.starDensity, std::clamp(number(RenderSettings::kStarDensity), 0.f, 1.f));
    SetUniform(su_.exposure, std::max(0.f, number(RenderSettings::kExposure)));
    float fov = std::clamp(camera.fieldOfView, 0.01f, 179.99f) * kDegToRad;
    // The angle one pixel covers vertically: 60 degrees is about 1.047 radians, which over 720
    // pixels gives about 0.00145.
    SetUniform(su_.pixelAngle, fov / vh);
    glBindVertexArray(skyVao_);
    // Three vertices with no attributes behind them, so the vertex shader has to place the corners
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::SetMeshView(const Matrix4& viewProjection, Vector3 eye, const Lights& lights) {
    meshProgram_.Use();
    SetUniform(mu_.viewProjection, viewProjection);
    SetUniform(mu_.cameraPosition, eye);
    SetUniform(mu_.ambient, lights.ambient);
    SetUniform(mu_.hasSun, lights.hasSun ? 1 : 0);
    SetUniform(mu_.sunDirection, lights.sunDirection);
    SetUniform(mu_.sunColor, lights.sunColor);
    SetUniform(mu_.pointCount, lights.pointCount);
    glUniform4fv(mu_.pointPositionRange, kMaxPointLights, lights.pointPositionRange);
    glUniform3fv(mu_.pointColor, kMaxPointLights, lights.pointColor);
}

// Relies on SetMeshView having run for the current camera, as only the mesh's own values are set
// here.
void SceneRenderer::DrawMesh(const MeshRenderer& mesh) {
    const Material& material = *mesh.SharedMaterial();
    const MeshBuffers& buffers = meshes_[int(mesh.mesh)];
    const Matrix4 model = mesh.Owner().LocalToWorld();
    const Matrix4 inverse = model.Inverse();
    float normalMatrix[9];
    // Normals take the transpose of the inverse, since the model matrix itself would tilt them
    // under uneven scaling: where x is stretched by 2, the normal's x part has to be halved.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) normalMatrix[column * 3 + row] = inverse.At(column, row);

    meshProgram_.Use();
    SetUniform(mu_.model, model);
    glUniformMatrix3fv(mu_.normalMatrix, 1, GL_FALSE, normalMatrix);
    SetUniform(mu_.color, material.GetColor());
    SetUniform(mu_.lit, material.lit ? 1 : 0);
    SetBlend(material.blend);
    // Turned on for each mesh because FlushGlow and DrawSky turn it off.
    glEnable(GL_CULL_FACE);
    glBindVertexArray(buffers.vao);
    glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Builds a ribbon that faces the eye: each point becomes two vertices, one on either side of the
// line, and neighbouring pairs are joined by two triangles. Needs at least two points, which Draw
// sees to.
void SceneRenderer::DrawLine(const LineRenderer& line, const Matrix4& viewProjection, Vector3 eye,
                             Vector3 cameraRight) {
    const Material& material = *line.SharedMaterial();
    std::vector<Vector3> points;
    points.reserve(size_t(line.PositionCount()) + 1);
    for (int i = 0; i < line.PositionCount(); ++i) points.push_back(line.WorldPosition(i));
    // Repeating the first point closes the ring and lets its last segment count towards the
    // length.
    if (line.loop) points.push_back(points.front());
    const size_t n = points.size();

    std::vector<float> along(n, 0);
    // Running length up to each point: segments of 3 and 1 give 0, 3 and 4, so the points get t =
    // 0, 0.75 and 1 below, and width and colour follow length rather than point number.
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Distance(points[i - 1], points[i]);
    const float total = along.back();
    // The additive glow spreads as far again beyond the beam's own width.
    const float spread = material.blend == BlendMode::Additive ? 2.f : 1.f;

    glow_.clear();
    Vector3 previousSide = cameraRight;
    std::vector<std::pair<GlowVertex, GlowVertex>> pairs;
    pairs.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // When the points all coincide there is no length to divide by, so t goes by index.
        float t = total > 0 ? along[i] / total : float(i) / float(n - 1);
        // The direction runs from the point before to the point after, which smooths the corners;
        // at the two ends the point itself stands in for the missing neighbour.
        Vector3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        Vector3 side = Cross(tangent, eye - points[i]).Normalized();
        // A unit vector has a squared length of 1, so less than 0.5 means there was no direction
        // to normalize: the line points straight at the eye or its points coincide. The last side
        // is kept, or the camera's right at the first point, so the ribbon does not collapse.
        if (side.SqrMagnitude() < 0.5f) side = previousSide;
        previousSide = side;
        // A width of 0.2 reaches 0.1 to each side, or 0.2 with an additive material.
        float half = line.WidthAt(t) * spread * 0.5f;
        Color c = line.ColorAt(t);
        pairs.push_back({{points[i] - side * half, c, -1, t}, {points[i] + side * half, c, 1, t}});
    }
    for (size_t i = 1; i < n; ++i) {
        const auto& [a0, a1] = pairs[i - 1];
        const auto& [b0, b1] = pairs[i];
        // Two triangles share the diagonal from a0 to b1, so three points give two segments and 12
        // vertices.
        glow_.insert(glow_.end(), {a0, a1, b1, a0, b1, b0});
    }
    FlushGlow(0, material.blend, material.GetColor(), viewProjection);
}

// Makes one square of two triangles per particle, facing the camera unless the particle is
// oriented, and draws the whole system in a single call.
void SceneRenderer::DrawParticles(const ParticleSystem& system, const Matrix4& viewProjection,
                                  const Matrix4& view, Vector3 cameraRight, Vector3 cameraUp,
                                  float sizeCap) {
    const Material& material = *system.SharedMaterial();
    const Matrix4 toWorld = system.SimulationToWorld();
    struct Placed {
        const Particle* particle;
        Vector3 centre;
        float depth;
    };
    std::vector<Placed> placed;
    placed.reserve(system.Particles().size());
    for (const Particle& p : system.Particles()) {
        Vector3 centre = toWorld.MultiplyPoint3x4(p.position);
        // The depth is the z of the centre in view space, which grows ahead of the camera; it
        // serves both the sort and the size cap.
        placed.push_back({&p, centre, view.MultiplyPoint3x4(centre).z});
    }
    // Only alpha blending depends on the order within a system. Additive colours sum to the same
    // in whatever order, so the sort is spared.
    if (material.blend == BlendMode::Alpha)
        std::sort(placed.begin(), placed.end(),
                  [](const Placed& a, const Placed& b) { return a.depth > b.depth; });

    glow_.clear();
    glow_.reserve(placed.size() * 6);
    for (const Placed& item : placed) {
        const Particle& p = *item.particle;
        // With a cap of 1, a particle of size 4 at depth 2 is held to size 2, so half is 1. At or
        // behind the camera's plane the depth counts as 0 and the square shrinks to nothing.
        float half = std::min(p.size, sizeCap * std::max(item.depth, 0.f)) * 0.5f;
        Vector3 right = cameraRight, up = cameraUp;
        if (p.oriented) {
            // An oriented particle takes its axes from its own rotation and so does not turn with
            // the camera.
            Quaternion turn = Quaternion::Euler(p.rotation3D);
            right = turn * Vector3::Right();
            up = turn * Vector3::Up();
        }
        right *= half;
        up *= half;
        // The last two values run from -1 to 1 across the square and give the shader the place
        // within it, with the centre at 0, 0.
        GlowVertex v00{item.centre - right - up, p.color, -1, -1};
        GlowVertex v10{item.centre + right - up, p.color, 1, -1};
        GlowVertex v11{item.centre + right + up, p.color, 1, 1};
        GlowVertex v01{item.centre - right + up, p.color, -1, 1};
        glow_.insert(glow_.end(), {v00, v10, v11, v00, v11, v01});
    }
    FlushGlow(1, material.blend, material.GetColor(), viewProjection);
}

// Draws what glow_ holds, with a kind of 0 for lines and 1 for particles. The blend mode goes to
// the shader as its number, so reordering BlendMode also changes what the shader receives.
void SceneRenderer::FlushGlow(int kind, BlendMode blend, Color tint,
                              const Matrix4& viewProjection) {
    if (glow_.empty()) return;
    glowProgram_.Use();
    SetUniform(gu_.viewProjection, viewProjection);
    SetUniform(gu_.kind, kind);
    SetUniform(gu_.blend, int(blend));
    SetUniform(gu_.tint, tint);
    SetBlend(blend);
    // A ribbon or an oriented square can show either side to the camera, and culling would drop
    // those turned away.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(glowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, glowVbo_);
    // Replaces the whole buffer on each call; draws already issued this frame keep the data they
    // were given.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(glow_.size() * sizeof(GlowVertex)), glow_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(glow_.size()));
}

}  // namespace engine::gl
