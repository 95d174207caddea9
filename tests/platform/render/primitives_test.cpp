#include <gtest/gtest.h>

#include "platform/render/primitives.h"
#include "tests/platform/geometry/mesh_checks.h"

namespace redline::testing {
namespace {

using redline::test::expectWellFormed;
using redline::test::trianglesOf;

// Σ area · (centroid · front normal) / 3: the enclosed volume when every face points out, negative
// for a solid turned inside out, off for one with a missing face.
float enclosedVolume(const Mesh& mesh) {
    float volume = 0;
    for (const auto& t : trianglesOf(mesh))
        volume += t.area * dot((t.corners[0] + t.corners[1] + t.corners[2]) / 3, t.normal) / 3;
    return volume;
}

TEST(UnitPrimitives, AreClosedSolidsOfUnitSizeFacingOutwards) {
    struct Case {
        const char* name;
        PrimitiveShape shape;
        int segments;
        float volume;     // m³, of the round solid
        float tolerance;  // share of the volume the facets may cut off
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {"box", PrimitiveShape::Box, kFullRoundSegments, 1, 0.03f},
        {"cylinder", PrimitiveShape::Cylinder, kFullRoundSegments, pi / 4, 0.03f},  // width 1 along x, diameter 1
        {"sphere", PrimitiveShape::Sphere, kFullRoundSegments, pi / 6, 0.03f},
        // the coarser meshes drawn for far solids: a dodecagon holds 95 % of its circle
        {"cylinder of 12", PrimitiveShape::Cylinder, 12, pi / 4, 0.06f},
        {"sphere of 12", PrimitiveShape::Sphere, 12, pi / 6, 0.15f},
        {"sphere of 16", PrimitiveShape::Sphere, 16, pi / 6, 0.08f},
    };
    for (const Case& c : cases) {
        const Mesh mesh = buildUnitPrimitive(c.shape, c.segments);
        expectWellFormed(mesh, c.name);
        const auto box = bounds(mesh);
        ASSERT_TRUE(box) << c.name;
        for (const float half : {box->max.x, box->max.y, box->max.z, -box->min.x, -box->min.y, -box->min.z})
            EXPECT_NEAR(half, 0.5f, 1e-5f) << c.name;
        EXPECT_NEAR(enclosedVolume(mesh), c.volume * (1 - c.tolerance / 2), c.volume * c.tolerance / 2) << c.name;
        for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
            EXPECT_GT(dot(mesh.normals[i], mesh.positions[i]), 0) << c.name << ": vertex " << i << " faces inwards";
            EXPECT_EQ(mesh.colors[i], (Color{1, 1, 1, 1})) << c.name;
        }
    }
}

TEST(UnitPrimitives, TheCylindersCapsAreFlatEndsOfItsAxle) {
    const Mesh mesh = buildUnitPrimitive(PrimitiveShape::Cylinder);
    float capArea[2] = {0, 0};  // at -x and +x
    for (const auto& t : trianglesOf(mesh))
        if (std::fabs(t.normal.x) > 0.99f) capArea[t.normal.x > 0 ? 1 : 0] += t.area;
    for (const float area : capArea) EXPECT_NEAR(area, 3.14159265f / 4, 0.02f);
}

TEST(UnitPrimitives, ThePlaneIsAUnitSquareFacingUp) {
    const Mesh mesh = buildUnitPrimitive(PrimitiveShape::Plane);
    expectWellFormed(mesh, "plane");
    float area = 0;
    for (const auto& t : trianglesOf(mesh)) {
        EXPECT_NEAR(t.normal.y, 1, 1e-6f);
        area += t.area;
    }
    EXPECT_FLOAT_EQ(area, 1);
    const auto box = bounds(mesh);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->min, (Vec3{-0.5f, 0, -0.5f}));
    EXPECT_EQ(box->max, (Vec3{0.5f, 0, 0.5f}));
}

}  // namespace
}  // namespace redline::testing
