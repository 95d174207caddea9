#include "platform/render/primitives.h"

#include <array>
#include <cmath>

namespace redline {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr int kRoundSegments = 32;  // around a cylinder or a sphere
constexpr int kSphereRings = 16;    // from pole to pole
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
Vec3 aroundX(int segment) {
    const float angle = kTwoPi * static_cast<float>(segment) / kRoundSegments;
    return {0, std::cos(angle), std::sin(angle)};
}

Mesh cylinder() {
    Mesh mesh;
    constexpr float kRadius = 0.5f;
    const Vec3 halfAxle{0.5f, 0, 0};
    // The side: a strip of quads with smooth normals; the seam repeats its first column.
    for (int s = 0; s <= kRoundSegments; ++s) {
        const Vec3 out = aroundX(s);
        mesh.addVertex(out * kRadius - halfAxle, out, kWhite);
        mesh.addVertex(out * kRadius + halfAxle, out, kWhite);
    }
    for (std::uint32_t s = 0; s < kRoundSegments; ++s) {
        const std::uint32_t left = 2 * s;  // at -x
        const std::uint32_t next = left + 2;
        mesh.addTriangle(left, left + 1, next + 1);
        mesh.addTriangle(left, next + 1, next);
    }
    // The two caps: fans about their centres, each wound to face out along its own end of the axle.
    for (const float end : {-1.0f, 1.0f}) {
        const Vec3 normal{end, 0, 0};
        const std::uint32_t centre = mesh.addVertex(halfAxle * end, normal, kWhite);
        for (int s = 0; s < kRoundSegments; ++s) mesh.addVertex(aroundX(s) * kRadius + halfAxle * end, normal, kWhite);
        for (std::uint32_t s = 0; s < kRoundSegments; ++s) {
            const std::uint32_t a = centre + 1 + s;
            const std::uint32_t b = centre + 1 + (s + 1) % kRoundSegments;
            if (end > 0)
                mesh.addTriangle(centre, b, a);
            else
                mesh.addTriangle(centre, a, b);
        }
    }
    return mesh;
}

Mesh sphere() {
    Mesh mesh;
    constexpr float kRadius = 0.5f;
    constexpr std::uint32_t kColumns = kRoundSegments + 1;  // the seam repeats its first column
    for (int ring = 0; ring <= kSphereRings; ++ring) {
        const float polar = kPi * static_cast<float>(ring) / kSphereRings;  // 0 at the bottom pole
        const float height = -std::cos(polar);
        const float across = std::sin(polar);
        for (int s = 0; s <= kRoundSegments; ++s) {
            const float angle = kTwoPi * static_cast<float>(s) / kRoundSegments;
            const Vec3 out{across * std::cos(angle), height, across * std::sin(angle)};
            mesh.addVertex(out * kRadius, out, kWhite);
        }
    }
    for (std::uint32_t ring = 0; ring < kSphereRings; ++ring) {
        for (std::uint32_t s = 0; s < kRoundSegments; ++s) {
            const std::uint32_t below = ring * kColumns + s;
            const std::uint32_t above = below + kColumns;
            // The quads touching a pole have one corner there and collapse to a triangle.
            if (ring > 0) mesh.addTriangle(below, below + 1, above + 1);
            if (ring + 1 < kSphereRings) mesh.addTriangle(below, above + 1, above);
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

Mesh buildUnitPrimitive(PrimitiveShape shape) {
    switch (shape) {
    case PrimitiveShape::Box:
        return box();
    case PrimitiveShape::Cylinder:
        return cylinder();
    case PrimitiveShape::Sphere:
        return sphere();
    case PrimitiveShape::Plane:
        return plane();
    }
    return {};
}

}  // namespace redline
