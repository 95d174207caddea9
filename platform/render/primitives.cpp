#include "platform/render/primitives.h"

#include <array>
#include <cassert>
#include <cmath>

namespace redline {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPi = kTwoPi / 2;

// A flat square of half-extents `u` and `v` about `centre`, facing `normal`. Front-facing means
// cross(v, u) = normal in this frame, which u = cross(normal, v) gives for any v across the face.
void addFace(Mesh& mesh, Vec3 centre, Vec3 normal, Vec3 v) {
    const Vec3 u = cross(normal, v);
    const std::uint32_t a = mesh.addVertex(centre - u - v, normal, kWhite);
    mesh.addVertex(centre + u - v, normal, kWhite);
    mesh.addVertex(centre + u + v, normal, kWhite);
    mesh.addVertex(centre - u + v, normal, kWhite);
    mesh.addTriangle(a, a + 1, a + 2);
    mesh.addTriangle(a, a + 2, a + 3);
}

Mesh box() {
    Mesh mesh;
    struct Side {
        Vec3 normal;
        Vec3 across;  // any unit vector along the face
    };
    constexpr std::array<Side, 6> sides{{
        {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, 1}},
        {{0, 0, 1}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}},
    }};
    for (const Side& side : sides) addFace(mesh, side.normal * 0.5f, side.normal, side.across * 0.5f);
    return mesh;
}

// A point on the unit circle about the x axis: angle 0 at +y, turning towards +z.
Vec3 aroundX(int segment, int segments) {
    const float angle = kTwoPi * static_cast<float>(segment) / static_cast<float>(segments);
    return {0, std::cos(angle), std::sin(angle)};
}

Mesh cylinder(int segments) {
    Mesh mesh;
    constexpr float kRadius = 0.5f;
    const Vec3 halfAxle{0.5f, 0, 0};
    // The side: a strip of quads with smooth normals; the seam repeats its first column.
    for (int s = 0; s <= segments; ++s) {
        const Vec3 out = aroundX(s, segments);
        mesh.addVertex(out * kRadius - halfAxle, out, kWhite);
        mesh.addVertex(out * kRadius + halfAxle, out, kWhite);
    }
    const auto count = static_cast<std::uint32_t>(segments);
    for (std::uint32_t s = 0; s < count; ++s) {
        const std::uint32_t left = 2 * s;  // at -x
        const std::uint32_t next = left + 2;
        mesh.addTriangle(left, left + 1, next + 1);
        mesh.addTriangle(left, next + 1, next);
    }
    // The two caps: fans about their centres, each wound to face out along its own end of the axle.
    for (const float end : {-1.0f, 1.0f}) {
        const Vec3 normal{end, 0, 0};
        const std::uint32_t centre = mesh.addVertex(halfAxle * end, normal, kWhite);
        for (int s = 0; s < segments; ++s)
            mesh.addVertex(aroundX(s, segments) * kRadius + halfAxle * end, normal, kWhite);
        for (std::uint32_t s = 0; s < count; ++s) {
            const std::uint32_t a = centre + 1 + s;
            const std::uint32_t b = centre + 1 + (s + 1) % count;
            if (end > 0)
                mesh.addTriangle(centre, b, a);
            else
                mesh.addTriangle(centre, a, b);
        }
    }
    return mesh;
}

Mesh sphere(int segments) {
    Mesh mesh;
    constexpr float kRadius = 0.5f;
    const int rings = segments / 2;  // from pole to pole, as long as the segments are wide at the equator
    const auto columns = static_cast<std::uint32_t>(segments + 1);  // the seam repeats its first column
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);  // 0 at the bottom pole
        const float height = -std::cos(polar);
        const float across = std::sin(polar);
        for (int s = 0; s <= segments; ++s) {
            const float angle = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 out{across * std::cos(angle), height, across * std::sin(angle)};
            mesh.addVertex(out * kRadius, out, kWhite);
        }
    }
    const auto ringCount = static_cast<std::uint32_t>(rings);
    for (std::uint32_t ring = 0; ring < ringCount; ++ring) {
        for (std::uint32_t s = 0; s + 1 < columns; ++s) {
            const std::uint32_t below = ring * columns + s;
            const std::uint32_t above = below + columns;
            // The quads touching a pole have one corner there and collapse to a triangle.
            if (ring > 0) mesh.addTriangle(below, below + 1, above + 1);
            if (ring + 1 < ringCount) mesh.addTriangle(below, above + 1, above);
        }
    }
    return mesh;
}

Mesh plane() {
    Mesh mesh;
    addFace(mesh, Vec3::zero(), Vec3::up(), Vec3::forward() * 0.5f);
    return mesh;
}

}  // namespace

Mesh buildUnitPrimitive(PrimitiveShape shape, int roundSegments) {
    assert(roundSegments >= 4 && roundSegments % 2 == 0 && "a round primitive needs an even number of segments, 4 or more");
    switch (shape) {
    case PrimitiveShape::Box:
        return box();
    case PrimitiveShape::Cylinder:
        return cylinder(roundSegments);
    case PrimitiveShape::Sphere:
        return sphere(roundSegments);
    case PrimitiveShape::Plane:
        return plane();
    }
    return {};
}

}  // namespace redline
