/*
 * Builds meshes from live particles and trail points and checks them vertex by vertex against the
 * data they came from. Particles emitted by a stepped emitter become soft discs turned to the
 * camera, and a tyre's trail becomes flat ribbons on the ground. Both checks rely on the builders
 * appending vertices in the order in which the particles or points are visited, so an index alone
 * tells which source a vertex belongs to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/quat.h"
#include "platform/render/effect_geometry.h"
#include "platform/scene/scene.h"
#include "tests/platform/geometry/mesh_checks.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

using redline::test::expectWellFormed;
using redline::test::trianglesOf;

TEST(ParticleBillboards, OneSoftDiscPerParticleSizedByItAndFacingTheCamera) {
    ParticleEmitter smoke;
    smoke.rateOverTime = 5;
    smoke.lifetime = 2;
    smoke.startColor = {0.8f, 0.8f, 0.8f, 0.5f};
    smoke.play();
    smoke.advance(1);
    std::vector<Particle> particles;
    // Copied in visiting order, because the vertex checks below match discs to particles by
    // position in this list. The size check after it also keeps the modulo from dividing by zero.
    smoke.forEachParticle([&](const Particle& p) { particles.push_back(p); });
    ASSERT_EQ(particles.size(), 5u);

    const Quat camera = Quat::euler(20, 30, 0);  // looking down and to the right
    const Vec3 right = camera * Vec3::right(), up = camera * Vec3::up(), forward = camera * Vec3::forward();
    Mesh mesh;
    appendParticleBillboards(mesh, smoke, right, up);
    appendParticleBillboards(mesh, smoke, right, up);  // a second batch lands after the first
    constexpr std::size_t kRim = 8;
    // A disc is a centre vertex plus 8 rim vertices, joined by 8 triangles. Two batches of 5
    // particles therefore give 2 · 9 · 5 = 90 vertices and 2 · 24 · 5 = 240 indices.
    ASSERT_EQ(mesh.vertexCount(), 2 * (1 + kRim) * particles.size());
    ASSERT_EQ(mesh.indices.size(), 2 * 3 * kRim * particles.size());
    expectWellFormed(mesh, "billboards");
    // The camera looks along forward, so a triangle that faces it has the normal −forward; a
    // flipped winding would give −1 here.
    for (const auto& triangle : trianglesOf(mesh)) EXPECT_NEAR(dot(triangle.normal, -forward), 1, 1e-4f);

    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        // The modulo folds the second batch onto the same particles: vertex 45 is 45 / 9 = 5,
        // which wraps to particle 0.
        const Particle& p = particles[(i / (1 + kRim)) % particles.size()];
        const Vec3 offset = mesh.positions[i] - p.position;
        const bool centre = i % (1 + kRim) == 0;
        EXPECT_NEAR(offset.length(), centre ? 0 : 0.65f * p.size, 1e-4f) << i;
        EXPECT_NEAR(dot(offset, forward), 0, 1e-4f) << i;
        EXPECT_EQ(mesh.colors[i].r, p.color.r) << i;
        EXPECT_EQ(mesh.colors[i].a, centre ? p.color.a : 0) << i;  // soft: clear at the rim
    }
}

// Skid marks from a tyre driven round a quarter circle, lifted off for a stretch, then straight on.
class SkidMarks : public ::testing::Test {
protected:
    SkidMarks() {
        tyre.width = 0.3f;
        tyre.color = {0.1f, 0.1f, 0.1f, 0.9f};
        tyre.emitting = true;
        // The arc runs from (0, 0, 0) to (10, 0, 10) around (10, 0, 0) and ends heading along +x,
        // so the straight stretch continues it without a kink.
        for (int i = 0; i <= 20; ++i) {
            const float angle = 1.5707963f * static_cast<float>(i) / 20;
            moveTo({10 - 10 * std::cos(angle), 0, 10 * std::sin(angle)});
        }
        tyre.emitting = false;
        for (int i = 1; i <= 5; ++i) moveTo({10 + static_cast<float>(i), 0, 10});
        tyre.emitting = true;
        for (int i = 6; i <= 15; ++i) moveTo({10 + static_cast<float>(i), 0, 10});
    }
    void moveTo(Vec3 position) {
        // The car moves before the trail advances, so each time step is taken at the new position.
        car.transform().setPosition(position);
        tyre.advance(0.05f);
    }
    // Members initialise in this order, and each needs the one before it: the world makes the car,
    // which gets the trail.
    TestWorld world;
    SceneObject& car = world.scene().createObject("Car");
    Trail& tyre = car.addComponent<Trail>();
};

TEST_F(SkidMarks, RibbonsLieFlatUnderTheirPointsFaceUpAndFadeTowardsTheOldest) {
    ASSERT_EQ(tyre.strips().size(), 2u);
    Mesh mesh;
    appendTrailRibbon(mesh, tyre);
    expectWellFormed(mesh, "ribbon");
    ASSERT_EQ(mesh.vertexCount(), 2 * tyre.pointCount());
    // A strip of n points has n − 1 quads of two triangles, so each strip costs one quad: strips
    // of 3 and 4 points give 2 · (7 − 2) = 10 triangles.
    ASSERT_EQ(mesh.triangleCount(), 2 * (tyre.pointCount() - tyre.strips().size()));
    for (const auto& triangle : trianglesOf(mesh)) EXPECT_NEAR(triangle.normal.y, 1, 1e-4f);

    std::size_t vertex = 0;
    float olderAlpha = -1;
    for (const TrailStrip& strip : tyre.strips()) {
        // Restarts below any real alpha for each strip, yet lives outside the loop so that the
        // newest point's alpha is still there afterwards.
        olderAlpha = -1;
        for (const TrailPoint& point : strip) {
            const Vec3 left = mesh.positions[vertex], right = mesh.positions[vertex + 1];
            EXPECT_NEAR(distance(left, right), 0.3f, 1e-4f) << vertex;
            EXPECT_FLOAT_EQ(left.y, point.position.y + 0.02f) << vertex;
            EXPECT_FLOAT_EQ(right.y, left.y) << vertex;
            EXPECT_NEAR(distance((left + right) / 2, point.position + Vec3{0, 0.02f, 0}), 0, 1e-5f) << vertex;
            const float alpha = mesh.colors[vertex].a;
            EXPECT_NEAR(alpha, 0.9f * (1 - tyre.age01(point)), 1e-5f) << vertex;
            EXPECT_GT(alpha, olderAlpha) << vertex;
            olderAlpha = alpha;
            vertex += 2;
        }
    }
    EXPECT_FLOAT_EQ(olderAlpha, 0.9f);  // the strip still being laid ends at full strength

    // No quad bridges the lifted stretch: every triangle's corners come from one strip's vertices.
    const auto firstStripVertices = static_cast<std::uint32_t>(2 * tyre.strips()[0].size());
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        // The first strip fills the lowest vertex indices, so one comparison tells the strips
        // apart.
        const bool inFirst = mesh.indices[i] < firstStripVertices;
        EXPECT_EQ(mesh.indices[i + 1] < firstStripVertices, inFirst) << "triangle " << i / 3;
        EXPECT_EQ(mesh.indices[i + 2] < firstStripVertices, inFirst) << "triangle " << i / 3;
    }
}

TEST_F(SkidMarks, AStripWhosePointsHaveNotMovedApartDrawsNothing) {
    Trail& parked = world.scene().createObject("Parked").addComponent<Trail>();
    parked.emitting = true;
    for (int i = 0; i < 10; ++i) parked.advance(0.05f);
    // Points do exist, so the empty mesh below comes from their lack of distance and not from an
    // empty trail.
    ASSERT_GT(parked.pointCount(), 0u);
    Mesh mesh;
    appendTrailRibbon(mesh, parked);
    EXPECT_TRUE(mesh.empty());
    EXPECT_EQ(mesh.vertexCount(), 0u);
}

}  // namespace
}  // namespace redline::testing
