/*
 * Draws one frame of a scene with OpenGL: the sky first, then roads, solids and models, and last
 * the blended trails and particles. State holds what outlives a frame: programs, uploaded meshes,
 * vectors reused for their memory and the statistics. A walk over the active objects draws each
 * visible road at once, but only gathers solids and models into batches, which drawSolids then
 * draws as instances from one shared buffer. Uploaded roads and models carry the number of the
 * last frame that met them, and draw drops those the current frame did not meet.
 */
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
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/detail/frustum.h"
#include "platform/render/detail/gl_objects.h"
#include "platform/render/detail/instances.h"
#include "platform/render/detail/level_of_detail.h"
#include "platform/render/detail/render_target.h"
#include "platform/render/detail/shaders.h"
#include "platform/render/detail/solids.h"
#include "platform/render/detail/static_scenery.h"
#include "platform/render/detail/view.h"
#include "platform/render/gl_dialect.h"
#include "platform/render/effect_geometry.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/model_shape.h"
#include "platform/render/primitives.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene.h"

namespace redline {
namespace {

using detail::GlObject;
using detail::GpuMesh;
using detail::kShapes;

// A road without a Material of its own is dry asphalt, which barely shines.
constexpr float kBareRoadSmoothness = 0.15f;

// Clearing a vector leaves its capacity, so a mesh rebuilt every frame stops allocating once it
// has reached its largest size. An array added to Mesh has to be cleared here too, or last frame's
// values would stay in it.
void clearKeepingCapacity(Mesh& mesh) {
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.colors.clear();
    mesh.indices.clear();
}

// A missing `b` leaves `a` as it is, so a road whose marking has no bounds keeps those of its
// surface.
Bounds unite(const Bounds& a, const std::optional<Bounds>& b) {
    if (!b) return a;
    return {{std::min(a.min.x, b->min.x), std::min(a.min.y, b->min.y), std::min(a.min.z, b->min.z)},
            {std::max(a.max.x, b->max.x), std::max(a.max.y, b->max.y), std::max(a.max.z, b->max.z)}};
}

// The search starts at the object itself and climbs through its parents, so a wheel below a car's
// body counts as carried. drawObjects places the shapes of carried objects anew each frame and
// hands the others to the scenery.
bool carriedByBody(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->parent())
        if (at->getComponent<RigidBody>()) return true;
    return false;
}

// A road's mesh as uploaded, with the centre line painted on it. The road's own mesh is kept
// alive here so that its address, the key, cannot be taken by another mesh while cached.
struct UploadedRoad {
    std::shared_ptr<const Mesh> source;
    GpuMesh surface;
    GpuMesh marking;
    Bounds bounds;  // of both, in the road object's frame
    std::uint64_t lastSeenFrame = 0;
};

// For faces laid on others a few centimetres apart: a floor is pushed back in depth and paint or skid
// marks pulled forward, by more where they are seen edge-on, so that far off neither flickers
// through the surface it lies on.
enum class DepthBias { None, PushedBack, PulledForward };

// The setting stays in force until the next call, so each draw that cares sets its own. PushedBack
// gives glPolygonOffset(1, 2) and PulledForward (-1, -2): the first number scales with the
// polygon's slope in depth, the second adds a small constant step that also works on faces seen
// head-on.
void setDepthBias(DepthBias bias) {
    if (bias == DepthBias::None) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        return;
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    const float direction = bias == DepthBias::PushedBack ? 1.0f : -1.0f;
    glPolygonOffset(direction, 2 * direction);
}

// Solids are drawn one batch per primitive, level of detail and winding: those whose placement
// mirrors them are wound the other way round.
constexpr std::size_t kLevels = detail::kRoundSegments.size();
constexpr std::size_t kBatches = kShapes.size() * kLevels * 2;
// Numbers the batches without gaps, winding changing fastest, then level, then primitive. With
// three levels, say, mesh 1 at level 2 mirrored is (1 * 3 + 2) * 2 + 1 = 11. drawSolids undoes
// this: 11 / 6 = 1, 11 / 2 % 3 = 2 and 11 % 2 = 1, so both have to change together.
constexpr std::size_t batchOf(std::size_t mesh, std::size_t level, bool mirrored) {
    return (mesh * kLevels + level) * 2 + (mirrored ? 1 : 0);
}

// A model's mesh as uploaded, with this frame's visible copies of it by winding. The asset is kept
// alive here so that its address, the key, cannot be taken by another mesh while cached.
struct UploadedModel {
    std::shared_ptr<const Mesh> source;
    GpuMesh gpu;
    Bounds bounds;  // in the model's own frame
    std::array<std::vector<detail::Instance>, 2> batches;  // plain, mirrored
    std::uint64_t lastSeenFrame = 0;
};

}  // namespace

// Some members make their GL objects as they are initialised, so a GL context must be current
// before a State is constructed.
struct SceneRenderer::State {
    GlObject lit;
    GlObject sky;
    GlObject effects;
    GlObject frameUniforms = detail::makeBuffer();
    GlObject emptyVertexArray = detail::makeVertexArray();  // the sky's triangle needs no vertices
    std::array<std::array<GpuMesh, kLevels>, kShapes.size()> primitives;  // by shape, then level
    std::vector<UploadedRoad> roads;
    std::vector<UploadedModel> models;  // one entry per mesh, however many objects draw it
    detail::StaticScenery scenery;
    std::array<std::vector<detail::Instance>, kBatches> batches;  // this frame's visible solids
    std::vector<detail::Instance> instances;                      // the batches end to end
    detail::InstanceBuffer instanceBuffer;
    std::vector<const MeshShape*> objectShapes;  // the object's being walked
    Mesh particleMesh;  // rebuilt every frame; kept to reuse its memory
    Mesh trailMesh;
    GpuMesh particles;
    GpuMesh trails;
    detail::RenderTarget target;
    std::string lastCameraProblem;
    std::uint64_t frame = 0;
    RenderStats stats;

    // Only references to locals of SceneRenderer::draw, so a Sight must not be kept beyond that
    // call.
    struct Sight {
        const detail::Frustum& frustum;
        const detail::LevelOfDetail& levelOfDetail;
    };
    void drawObjects(const Scene& scene, const detail::CameraView& view, const Sight& sight);
    void addSolid(const detail::PlacedSolid& solid, const Material* material, const Sight& sight);
    void addModel(const ModelShape& model, const glm::mat4& place, const Material* material, const Sight& sight);
    void drawSolids();
    void drawRoad(const SplineRoad& road, const Material* material, const detail::Frustum& frustum);
    void drawEffects();
    // Counts a draw call only when the mesh reports that it drew something.
    void draw(const GpuMesh& mesh) { stats.drawCalls += mesh.draw() ? 1 : 0; }
    const GpuMesh& primitive(std::size_t mesh, std::size_t level);
};

// Needs a current GL context. Returns null, with the reason logged, as soon as one program or the
// render target cannot be made; what was built until then goes with `state`.
std::unique_ptr<SceneRenderer> SceneRenderer::create() {
    auto state = std::make_unique<State>();
    using namespace detail;
    // Points at the program's slot in State, so that one loop can build the three programs and
    // store each in its place.
    struct Source {
        GlObject* program;
        const char* vertex;
        const char* fragment;
    };
    for (const Source& source : {Source{&state->lit, kLitVertex, kLitFragment},
                                 Source{&state->sky, kSkyVertex, kSkyFragment},
                                 Source{&state->effects, kEffectVertex, kEffectFragment}}) {
        std::string problem;
        *source.program = buildProgram({glslPrelude(), kFrameBlock, kScreenCorner, source.vertex},
                                       {glslPrelude(), kFrameBlock, kShading, source.fragment}, problem);
        if (!*source.program) {
            Log::error("renderer: the shaders do not build on this graphics driver (" + problem + ")");
            return nullptr;
        }
        // The block's index may differ from program to program. Tying each to the same binding
        // point lets draw bind one uniform buffer per frame for all of them.
        const GLuint block = glGetUniformBlockIndex(source.program->id(), "Frame");
        assert(block != GL_INVALID_INDEX && "every program reads the Frame block");
        glUniformBlockBinding(source.program->id(), block, kFrameBlockBinding);
    }
    if (std::string problem; !state->target.prepare(problem)) {
        Log::error("renderer: the shaders do not build on this graphics driver (" + problem + ")");
        return nullptr;
    }
    glBindBuffer(GL_UNIFORM_BUFFER, state->frameUniforms.id());
    // Reserves storage without filling it; draw overwrites it each frame with glBufferSubData,
    // which cannot grow it, so both must use the size of FrameBlock.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(state)));
}

SceneRenderer::SceneRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where State is complete, because the unique_ptr needs the full type to delete it.
SceneRenderer::~SceneRenderer() = default;

// Refers to the live counters, which the next draw resets; a caller that wants to compare frames
// has to copy them.
const RenderStats& SceneRenderer::lastFrameStats() const { return state_->stats; }

void SceneRenderer::draw(const Scene& scene, Vec2 drawableSize, const QualityLevel& quality) {
    State& s = *state_;
    const int width = static_cast<int>(std::lround(drawableSize.x));
    const int height = static_cast<int>(std::lround(drawableSize.y));
    // Returns before the frame number and statistics change, so the last drawn frame's figures and
    // all uploaded meshes survive. It also keeps the aspect ratio below from dividing by zero.
    if (width <= 0 || height <= 0) return;  // a minimised window
    ++s.frame;
    s.stats = {};

    const Camera* camera = mainCamera(scene);
    std::string problem;
    const detail::CameraView view = camera ? detail::viewFrom(*camera, problem) : detail::CameraView{};
    // Warns when the problem changes, not on every frame. An empty problem is remembered as well,
    // so one that goes away and comes back is logged again.
    if (problem != s.lastCameraProblem && !problem.empty()) Log::warning(problem);
    s.lastCameraProblem = problem;

    const detail::FrameBlock block =
        detail::frameBlock(view, static_cast<float>(width) / static_cast<float>(height), quality);
    glBindBuffer(GL_UNIFORM_BUFFER, s.frameUniforms.id());
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(block), &block);
    glBindBufferBase(GL_UNIFORM_BUFFER, detail::kFrameBlockBinding, s.frameUniforms.id());

    s.target.begin(width, height);
    glViewport(0, 0, width, height);
    // Whatever drew on top last frame (the interface) may have left these set.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear obeys the depth mask and the scissor test, so both must be reset before it;
    // otherwise parts of last frame's depth could remain and hide this frame's objects.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    // The sky covers every pixel, so the colour buffer needs no clearing.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(s.sky.id());
    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes.
    glBindVertexArray(s.emptyVertexArray.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.stats.drawCalls;

    // Without a camera only the sky is drawn. No road or model is met then, so the two erasures
    // below empty both caches, and the meshes are uploaded again once a camera is back.
    if (camera) {
        const detail::Frustum frustum(block.viewProjection);
        const detail::LevelOfDetail levelOfDetail(view.position, view.fieldOfView, static_cast<float>(height));
        s.drawObjects(scene, view, {frustum, levelOfDetail});
    }
    // Roads and models not met this frame are gone or hidden: their buffers are let go.
    std::erase_if(s.roads, [&s](const UploadedRoad& road) { return road.lastSeenFrame != s.frame; });
    std::erase_if(s.models, [&s](const UploadedModel& model) { return model.lastSeenFrame != s.frame; });

    glBindVertexArray(0);
    glUseProgram(0);
    s.target.presentToWindow(quality.smoothEdges);
}

// The order matters: opaque things fill the depth buffer first, so that the blended effects, drawn
// last, are hidden behind them. The walk must also be over before drawSolids, since any object may
// add to any batch.
void SceneRenderer::State::drawObjects(const Scene& scene, const detail::CameraView& view, const Sight& sight) {
    const detail::Frustum& frustum = sight.frustum;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(lit.id());

    const Vec3 cameraRight = view.rotation * Vec3::right();
    const Vec3 cameraUp = view.rotation * Vec3::up();
    clearKeepingCapacity(particleMesh);
    clearKeepingCapacity(trailMesh);
    for (auto& batch : batches) batch.clear();
    // Model entries outlive the frame, and stale ones are erased only after drawSolids has run.
    // Without this, copies from the last frame would be drawn again, even those of objects that
    // are gone.
    for (UploadedModel& model : models)
        for (auto& batch : model.batches) batch.clear();
    scenery.beginFrame();
    for (SceneObject* object : scene.objects()) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        const Material* material = object->getComponent<Material>();
        objectShapes.clear();
        std::optional<glm::mat4> place;
        // Works out the object's placement on first use and keeps it for its other components, so
        // objects without a model or carried shape never pay for it. The reference is good only
        // within this turn of the loop.
        const auto placed = [&]() -> const glm::mat4& { return place ? *place : *(place = detail::placement(object->transform())); };
        for (const auto& component : object->components()) {
            if (const auto* shape = dynamic_cast<const MeshShape*>(component.get()))
                objectShapes.push_back(shape);
            else if (const auto* model = dynamic_cast<const ModelShape*>(component.get()))
                addModel(*model, placed(), material, sight);
            else if (const auto* shadow = dynamic_cast<const ContactShadow*>(component.get()))
                appendContactShadow(trailMesh, *shadow);
            else if (const auto* road = dynamic_cast<const SplineRoad*>(component.get()))
                drawRoad(*road, material, frustum);
            else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(component.get()))
                appendParticleBillboards(particleMesh, *emitter, cameraRight, cameraUp);
            else if (const auto* trail = dynamic_cast<const Trail*>(component.get()))
                appendTrailRibbon(trailMesh, *trail);
        }
        if (objectShapes.empty()) continue;
        if (!carriedByBody(*object)) {
            scenery.note(*object, objectShapes, material);
            continue;
        }
        for (const MeshShape* shape : objectShapes)
            if (const auto solid = detail::placeSolid(detail::solidShape(*shape), placed()))
                addSolid(*solid, material, sight);
    }
    stats.sceneryPlaced = scenery.endFrame();
    // Scenery solids pass through the same culling and batches as carried ones, so a fixed box and
    // a box on a car can share a draw call.
    scenery.forEachSolid([&](const detail::PlacedSolid& solid, const Material* material) {
        addSolid(solid, material, sight);
    });
    drawSolids();
    // The winding and bias are still those of the last draw. With roads but no solids, for
    // example, drawSolids returns early and the marking's forward bias would stay on.
    glFrontFace(GL_CCW);
    setDepthBias(DepthBias::None);
    drawEffects();
}

void SceneRenderer::State::addSolid(const detail::PlacedSolid& solid, const Material* material, const Sight& sight) {
    if (!sight.frustum.mayShow(solid.bounds)) {
        ++stats.solidsCulled;
        return;
    }
    // Shapes without levels always use level 0, so all their copies of one winding share a batch.
    const std::size_t level = detail::hasLevels(kShapes[solid.mesh]) ? sight.levelOfDetail.levelFor(solid.bounds) : 0;
    batches[batchOf(solid.mesh, level, detail::mirrors(solid.model))].push_back(
        detail::makeInstance(solid.model, material, Material{}.smoothness));
}

// Copies are matched by the address of their mesh, so objects sharing one asset share one upload
// and its batches. A model is uploaded when first met, even if it is out of sight.
void SceneRenderer::State::addModel(const ModelShape& model, const glm::mat4& place, const Material* material,
                                    const Sight& sight) {
    const std::shared_ptr<const Mesh>& mesh = model.mesh.shared();
    if (!mesh) return;
    auto uploaded = std::find_if(models.begin(), models.end(), [&](const UploadedModel& entry) { return entry.source == mesh; });
    if (uploaded == models.end()) {
        UploadedModel entry{mesh, {}, bounds(*mesh).value_or(Bounds{}), {}, 0};
        // The entry is kept even if the upload fails, so the error is logged once rather than in
        // every frame the model is met.
        if (!entry.gpu.upload(*mesh, GL_STATIC_DRAW))
            Log::error("renderer: mesh '" + model.mesh.name() + "' cannot be drawn: " + detail::meshProblem(*mesh));
        models.push_back(std::move(entry));
        // push_back may move the vector's storage, which would leave the iterator from the search
        // dangling.
        uploaded = std::prev(models.end());
    }
    // Marked before the culling test, so a model that is merely out of view keeps its buffers
    // instead of being uploaded again when the camera turns back.
    uploaded->lastSeenFrame = frame;
    if (!sight.frustum.mayShow(detail::transformBounds(uploaded->bounds, place))) {
        ++stats.solidsCulled;
        return;
    }
    uploaded->batches[detail::mirrors(place) ? 1 : 0].push_back(detail::makeInstance(place, material, Material{}.smoothness));
}

// Uploads all instances once and draws each batch as a range starting at `first`. The draw loops
// must therefore visit the batches in the order they were joined: with sizes 2, 0 and 3 the draws
// start at 0 and 2, and the models follow from 5.
void SceneRenderer::State::drawSolids() {
    instances.clear();
    for (const auto& batch : batches) instances.insert(instances.end(), batch.begin(), batch.end());
    for (const UploadedModel& model : models)
        for (const auto& batch : model.batches) instances.insert(instances.end(), batch.begin(), batch.end());
    stats.solidsDrawn = static_cast<int>(instances.size());
    if (instances.empty()) return;
    instanceBuffer.upload(instances);
    std::size_t first = 0;
    for (std::size_t b = 0; b < kBatches; ++b) {
        if (batches[b].empty()) continue;
        const std::size_t mesh = b / (kLevels * 2);
        // A mirroring placement reverses the order of a triangle's corners on screen; without the
        // switch, back-face culling would remove the outer faces and show the inside.
        glFrontFace(b % 2 ? GL_CW : GL_CCW);
        // A plane is a floor: roads, paint and skid marks laid on it must win the depth test.
        setDepthBias(kShapes[mesh] == PrimitiveShape::Plane ? DepthBias::PushedBack : DepthBias::None);
        stats.drawCalls += instanceBuffer.draw(primitive(mesh, b / 2 % kLevels), first, batches[b].size()) ? 1 : 0;
        first += batches[b].size();
    }
    // Every copy of one model in one draw: all the cars of a template, all the rims of the field.
    setDepthBias(DepthBias::None);
    for (const UploadedModel& model : models)
        for (std::size_t mirrored = 0; mirrored < model.batches.size(); ++mirrored) {
            const std::size_t count = model.batches[mirrored].size();
            if (count == 0) continue;
            glFrontFace(mirrored ? GL_CW : GL_CCW);
            stats.drawCalls += instanceBuffer.draw(model.gpu, first, count) ? 1 : 0;
            first += count;
        }
}

// The slots sit in a fixed array, so the returned reference stays good however many others are
// filled later.
const GpuMesh& SceneRenderer::State::primitive(std::size_t mesh, std::size_t level) {
    GpuMesh& uploaded = primitives[mesh][level];
    // Uploaded when first drawn: most scenes never show every level of every primitive.
    if (uploaded.empty()) uploaded.upload(buildUnitPrimitive(kShapes[mesh], detail::kRoundSegments[level]), GL_STATIC_DRAW);
    return uploaded;
}

// Draws at once instead of batching. Surface and marking are cached as one entry under the road's
// mesh, so a road that gets a new mesh object is uploaded afresh and its old entry is dropped at
// the end of the frame.
void SceneRenderer::State::drawRoad(const SplineRoad& road, const Material* material, const detail::Frustum& frustum) {
    const std::shared_ptr<const Mesh>& mesh = road.mesh();
    if (!mesh) return;
    auto uploaded = std::find_if(roads.begin(), roads.end(),
                                 [&](const UploadedRoad& entry) { return entry.source == mesh; });
    if (uploaded == roads.end()) {
        UploadedRoad entry{mesh, {}, {}, {}, 0};
        if (const std::string problem = detail::meshProblem(*mesh); !problem.empty())
            Log::error("renderer: the mesh of road '" + road.object().path() + "' cannot be drawn: " + problem);
        const Mesh marking = buildCentreLineMarking(road.spline(), MarkingSettings{});
        entry.surface.upload(*mesh, GL_STATIC_DRAW);
        entry.marking.upload(marking, GL_STATIC_DRAW);
        entry.bounds = unite(bounds(*mesh).value_or(Bounds{}), bounds(marking));
        roads.push_back(std::move(entry));
        uploaded = std::prev(roads.end());
    }
    uploaded->lastSeenFrame = frame;
    const glm::mat4 place = detail::placement(road.transform());
    if (!frustum.mayShow(detail::transformBounds(uploaded->bounds, place))) return;
    // Set once for both draws below, so the marking shares the surface's placement and material.
    detail::setConstantInstance(detail::makeInstance(place, material, kBareRoadSmoothness));
    glFrontFace(detail::mirrors(place) ? GL_CW : GL_CCW);
    setDepthBias(DepthBias::None);
    draw(uploaded->surface);
    setDepthBias(DepthBias::PulledForward);
    draw(uploaded->marking);
}

// Expects the depth test to be on, as drawObjects leaves it, and `trailMesh` to hold contact
// shadows as well as trails.
void SceneRenderer::State::drawEffects() {
    if (particleMesh.empty() && trailMesh.empty()) return;
    glUseProgram(effects.id());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Effects are tested against the depth of solid things but write none of their own, so
    // overlapping smoke blends instead of the nearer quad cutting out those drawn after it.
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
