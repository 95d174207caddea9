#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/geometry/road.h"
#include "platform/physics/spline_road.h"
#include "platform/render/camera.h"
#include "platform/render/detail/gl_objects.h"
#include "platform/render/detail/render_target.h"
#include "platform/render/detail/shaders.h"
#include "platform/render/detail/view.h"
#include "platform/render/effect_geometry.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/primitives.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene.h"

namespace redline {
namespace {

using detail::GlObject;
using detail::GpuMesh;

constexpr std::array kShapes{PrimitiveShape::Box, PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                             PrimitiveShape::Plane};

// A road without a Material of its own is dry asphalt, which barely shines.
constexpr float kBareRoadSmoothness = 0.15f;

glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }

// The object's placement in the world: position, rotation and lossy scale.
glm::mat4 placement(const Transform& transform) {
    const Quat q = transform.rotation();
    const glm::mat4 moved = glm::translate(glm::mat4(1), toGlm(transform.position()));
    return glm::scale(moved * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)), toGlm(transform.lossyScale()));
}

// What turns normals with `model`: the cofactor matrix, which is the inverse transpose up to a
// positive factor for a mirroring model too, and stays defined for a flattened one (a plane of
// height 0). The shader normalises.
glm::mat3 normalMatrix(const glm::mat4& model) {
    const glm::mat3 m(model);
    const glm::mat3 cofactors(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    return glm::determinant(m) < 0 ? -cofactors : cofactors;
}

void clearKeepingCapacity(Mesh& mesh) {
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.colors.clear();
    mesh.indices.clear();
}

struct LitProgram {
    GlObject program;
    GLint model = -1;
    GLint normalMatrix = -1;
    GLint baseColor = -1;
    GLint emission = -1;
    GLint smoothness = -1;
};

// A road's mesh as uploaded, with the centre line painted on it. The road's own mesh is kept
// alive here so that its address, the key, cannot be taken by another mesh while cached.
struct UploadedRoad {
    std::shared_ptr<const Mesh> source;
    GpuMesh surface;
    GpuMesh marking;
    std::uint64_t lastDrawnFrame = 0;
};

// For faces laid on others a few centimetres apart: a floor is pushed back in depth and paint or skid
// marks pulled forward, by more where they are seen edge-on, so that far off neither flickers
// through the surface it lies on.
enum class DepthBias { None, PushedBack, PulledForward };

void setDepthBias(DepthBias bias) {
    if (bias == DepthBias::None) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        return;
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    const float direction = bias == DepthBias::PushedBack ? 1.0f : -1.0f;
    glPolygonOffset(direction, 2 * direction);
}

}  // namespace

struct SceneRenderer::State {
    LitProgram lit;
    GlObject sky;
    GlObject effects;
    GlObject frameUniforms = detail::makeBuffer();
    GlObject emptyVertexArray = detail::makeVertexArray();  // the sky's triangle needs no vertices
    std::array<GpuMesh, kShapes.size()> primitives;
    std::vector<UploadedRoad> roads;
    Mesh particleMesh;  // rebuilt every frame; kept to reuse its memory
    Mesh trailMesh;
    GpuMesh particles;
    GpuMesh trails;
    detail::RenderTarget target;
    std::string lastCameraProblem;
    std::uint64_t frame = 0;
    RenderStats stats;

    void drawObjects(const Scene& scene, const detail::CameraView& view);
    void drawShape(const MeshShape& shape, const glm::mat4& place, const Material* material);
    void drawRoad(const SplineRoad& road, const glm::mat4& place, const Material* material);
    void setSurface(const glm::mat4& model, const Material* material, float bareSmoothness);
    void drawEffects();
    void draw(const GpuMesh& mesh) { stats.drawCalls += mesh.draw() ? 1 : 0; }
};

std::unique_ptr<SceneRenderer> SceneRenderer::create() {
    auto state = std::make_unique<State>();
    using namespace detail;
    struct Source {
        GlObject* program;
        const char* vertex;
        const char* fragment;
    };
    for (const Source& source : {Source{&state->lit.program, kLitVertex, kLitFragment},
                                 Source{&state->sky, kSkyVertex, kSkyFragment},
                                 Source{&state->effects, kEffectVertex, kEffectFragment}}) {
        std::string problem;
        *source.program = buildProgram({kVersionAndFrameBlock, source.vertex},
                                       {kVersionAndFrameBlock, kShading, source.fragment}, problem);
        if (!*source.program) {
            Log::error("renderer: the shaders do not build on this graphics driver (" + problem + ")");
            return nullptr;
        }
        const GLuint block = glGetUniformBlockIndex(source.program->id(), "Frame");
        assert(block != GL_INVALID_INDEX && "every program reads the Frame block");
        glUniformBlockBinding(source.program->id(), block, kFrameBlockBinding);
    }
    const GLuint lit = state->lit.program.id();
    state->lit.model = glGetUniformLocation(lit, "model");
    state->lit.normalMatrix = glGetUniformLocation(lit, "normalMatrix");
    state->lit.baseColor = glGetUniformLocation(lit, "baseColor");
    state->lit.emission = glGetUniformLocation(lit, "emission");
    state->lit.smoothness = glGetUniformLocation(lit, "smoothness");

    glBindBuffer(GL_UNIFORM_BUFFER, state->frameUniforms.id());
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    for (std::size_t i = 0; i < kShapes.size(); ++i)
        state->primitives[i].upload(buildUnitPrimitive(kShapes[i]), GL_STATIC_DRAW);
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(state)));
}

SceneRenderer::SceneRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

SceneRenderer::~SceneRenderer() = default;

const RenderStats& SceneRenderer::lastFrameStats() const { return state_->stats; }

void SceneRenderer::draw(const Scene& scene, Vec2 drawableSize, const QualityLevel& quality) {
    State& s = *state_;
    const int width = static_cast<int>(std::lround(drawableSize.x));
    const int height = static_cast<int>(std::lround(drawableSize.y));
    if (width <= 0 || height <= 0) return;  // a minimised window
    ++s.frame;
    s.stats = {};

    const Camera* camera = mainCamera(scene);
    std::string problem;
    const detail::CameraView view = camera ? detail::viewFrom(*camera, problem) : detail::CameraView{};
    if (problem != s.lastCameraProblem && !problem.empty()) Log::warning(problem);
    s.lastCameraProblem = problem;

    const detail::FrameBlock block =
        detail::frameBlock(view, static_cast<float>(width) / static_cast<float>(height), quality);
    glBindBuffer(GL_UNIFORM_BUFFER, s.frameUniforms.id());
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(block), &block);
    glBindBufferBase(GL_UNIFORM_BUFFER, detail::kFrameBlockBinding, s.frameUniforms.id());

    s.target.begin(width, height, quality.msaaSamples);
    glViewport(0, 0, width, height);
    // Whatever drew on top last frame (the interface) may have left these set.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    // The sky covers every pixel, so the colour buffer needs no clearing.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(s.sky.id());
    glBindVertexArray(s.emptyVertexArray.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.stats.drawCalls;

    if (camera) s.drawObjects(scene, view);
    // Roads not drawn this frame are gone or hidden: their buffers are let go.
    std::erase_if(s.roads, [&s](const UploadedRoad& road) { return road.lastDrawnFrame != s.frame; });

    glBindVertexArray(0);
    glUseProgram(0);
    s.target.presentToWindow();
}

void SceneRenderer::State::drawObjects(const Scene& scene, const detail::CameraView& view) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(lit.program.id());

    const Vec3 cameraRight = view.rotation * Vec3::right();
    const Vec3 cameraUp = view.rotation * Vec3::up();
    clearKeepingCapacity(particleMesh);
    clearKeepingCapacity(trailMesh);
    for (const SceneObject* object : scene.objects()) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        const Material* material = object->getComponent<Material>();
        std::optional<glm::mat4> place;  // worked out for the first solid on the object
        const auto placed = [&]() -> const glm::mat4& {
            return place ? *place : place.emplace(placement(object->transform()));
        };
        for (const auto& component : object->components()) {
            if (const auto* shape = dynamic_cast<const MeshShape*>(component.get()))
                drawShape(*shape, placed(), material);
            else if (const auto* road = dynamic_cast<const SplineRoad*>(component.get()))
                drawRoad(*road, placed(), material);
            else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(component.get()))
                appendParticleBillboards(particleMesh, *emitter, cameraRight, cameraUp);
            else if (const auto* trail = dynamic_cast<const Trail*>(component.get()))
                appendTrailRibbon(trailMesh, *trail);
        }
    }
    glFrontFace(GL_CCW);
    setDepthBias(DepthBias::None);
    drawEffects();
}

void SceneRenderer::State::setSurface(const glm::mat4& model, const Material* material, float bareSmoothness) {
    const Color base = material ? material->color : Color{1, 1, 1, 1};
    const Color glow = material ? material->emission : Color{0, 0, 0, 1};
    const float smooth = material ? std::clamp(material->smoothness, 0.0f, 1.0f) : bareSmoothness;
    const glm::mat3 normals = normalMatrix(model);
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
    glUniform3f(lit.baseColor, base.r, base.g, base.b);
    glUniform3f(lit.emission, glow.r, glow.g, glow.b);
    glUniform1f(lit.smoothness, smooth);
    // A mirroring placement turns the winding over along with the faces.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CW : GL_CCW);
}

void SceneRenderer::State::drawShape(const MeshShape& shape, const glm::mat4& place, const Material* material) {
    const glm::mat4 model = glm::scale(glm::translate(place, toGlm(shape.center)), toGlm(shape.size));
    setSurface(model, material, Material{}.smoothness);
    // A plane is a floor: roads, paint and skid marks laid on it must win the depth test.
    setDepthBias(shape.shape == PrimitiveShape::Plane ? DepthBias::PushedBack : DepthBias::None);
    const auto found = std::find(kShapes.begin(), kShapes.end(), shape.shape);
    if (found != kShapes.end()) draw(primitives[static_cast<std::size_t>(found - kShapes.begin())]);
}

void SceneRenderer::State::drawRoad(const SplineRoad& road, const glm::mat4& place, const Material* material) {
    const std::shared_ptr<const Mesh>& mesh = road.mesh();
    if (!mesh) return;
    auto uploaded = std::find_if(roads.begin(), roads.end(),
                                 [&](const UploadedRoad& entry) { return entry.source == mesh; });
    if (uploaded == roads.end()) {
        UploadedRoad entry{mesh, {}, {}, 0};
        if (const std::string problem = detail::meshProblem(*mesh); !problem.empty())
            Log::error("renderer: the mesh of road '" + road.object().path() + "' cannot be drawn: " + problem);
        entry.surface.upload(*mesh, GL_STATIC_DRAW);
        entry.marking.upload(buildCentreLineMarking(road.spline(), MarkingSettings{}), GL_STATIC_DRAW);
        roads.push_back(std::move(entry));
        uploaded = std::prev(roads.end());
    }
    uploaded->lastDrawnFrame = frame;
    setSurface(place, material, kBareRoadSmoothness);
    setDepthBias(DepthBias::None);
    draw(uploaded->surface);
    setDepthBias(DepthBias::PulledForward);
    draw(uploaded->marking);
}

void SceneRenderer::State::drawEffects() {
    if (particleMesh.empty() && trailMesh.empty()) return;
    glUseProgram(effects.id());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Skid marks lie on the road, so they go first and the smoke drifts over them.
    setDepthBias(DepthBias::PulledForward);
    if (trails.upload(trailMesh, GL_STREAM_DRAW)) draw(trails);
    setDepthBias(DepthBias::None);
    if (particles.upload(particleMesh, GL_STREAM_DRAW)) draw(particles);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace redline
