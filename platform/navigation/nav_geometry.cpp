/*
 * Gathers the static colliders of a scene as world-space triangles for the navigation mesh
 * builder. Each collider that passes the scenery test goes to a builder by shape: meshes are
 * copied triangle by triangle, planes become one finite rectangle, and boxes, spheres and capsules
 * become boxes. Boxes are also listed as solids, so that their insides can be filled after
 * rasterising. All triangles pass through one method that swaps the winding, so callers keep to
 * the platform's order.
 */
#include "platform/navigation/nav_geometry.h"

#include <algorithm>
#include <array>

#include "platform/navigation/navigation_mesh.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"

namespace redline {
namespace {

class GeometryBuilder {
public:
    explicit GeometryBuilder(NavGeometry& into) : into_(into) {}

    // A triangle in the platform's winding; it goes in as (a, c, b) so that floors face up.
    void addSurface(Vec3 a, Vec3 b, Vec3 c) {
        // Read before the insert, so that it is the index of the first new vertex. Vertices are
        // not shared between triangles.
        const int first = static_cast<int>(into_.vertices.size());
        into_.vertices.insert(into_.vertices.end(), {a, c, b});
        into_.triangles.insert(into_.triangles.end(), {first, first + 1, first + 2});
    }

    // Corners (−u −v, +u −v, +u +v, −u +v) of a rectangle seen from the side it faces.
    void addQuad(const std::array<Vec3, 4>& corner) {
        addSurface(corner[0], corner[1], corner[2]);
        addSurface(corner[0], corner[2], corner[3]);
    }

    void addBox(const SolidBox& box) {
        // Half-extents are baked into the axes, so a face centre is the box centre plus or minus
        // one axis and its corners add the other two.
        const Vec3 axis[3] = {box.rotation * Vec3::right() * box.halfExtents.x, box.rotation * Vec3::up() * box.halfExtents.y,
                              box.rotation * Vec3::forward() * box.halfExtents.z};
        // cross(axis[i+1], axis[i+2]) = axis[i], so these tangents give cross(u, v) = −n: the platform's winding.
        for (int normal = 0; normal < 3; ++normal) {
            for (const float side : {1.0f, -1.0f}) {
                const Vec3 n = axis[normal] * side;
                const Vec3 u = axis[(normal + 1) % 3];
                // Flipping v together with the side keeps both opposite faces wound outwards;
                // otherwise one of each pair would face into the box.
                const Vec3 v = axis[(normal + 2) % 3] * -side;
                const Vec3 c = box.center + n;
                addQuad({c - u - v, c + u - v, c + u + v, c - u + v});
            }
        }
        into_.solids.push_back(box);
    }

    void addMesh(const TriangleMesh& mesh, const Transform& placement) {
        const Vec3 scaleBy = placement.lossyScale();
        const Quat rotation = placement.rotation();
        const Vec3 origin = placement.position();
        // Scale is applied first, then rotation, then position.
        const auto world = [&](std::uint32_t index) { return origin + rotation * scale(mesh.positions[index], scaleBy); };
        // The bound i + 2 drops an incomplete triangle at the end of the index list.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            const std::size_t count = mesh.positions.size();
            if (a >= count || b >= count || c >= count) continue;  // the physics world skips these too, in effect
            addSurface(world(a), world(b), world(c));
        }
    }

    void addPlane(const Transform& placement, Vec3 near, Vec2 size) {
        const Vec3 up = placement.up();
        // Drops the given point perpendicularly onto the plane, so the rectangle lies around the
        // mesh's origin wherever the plane's object is. For a level plane at y = 2 and the point
        // (5, 10, 0), the dot is 8 and the centre is (5, 2, 0).
        const Vec3 centre = near - up * dot(near - placement.position(), up);
        const Vec3 u = placement.right() * (size.x * 0.5f);
        const Vec3 v = placement.forward() * (size.y * 0.5f);
        addQuad({centre - u - v, centre + u - v, centre + u + v, centre - u + v});
    }

private:
    NavGeometry& into_;
};

// Gives the box that stands in for a collider, turned with its object. Round shapes get a box
// around them, so the mesh keeps clear of slightly more than the shape itself.
SolidBox boxOf(const Collider& collider) {
    const Transform& placement = collider.object().transform();
    const Vec3 s = placement.lossyScale();
    SolidBox box{placement.transformPoint(collider.center), placement.rotation(), {}};
    switch (collider.shape()) {
    case ColliderShape::Box:
        box.halfExtents = scale(static_cast<const BoxCollider&>(collider).size, s) * 0.5f;
        break;
    case ColliderShape::Sphere: {
        // The largest scale counts on every axis: radius 0.5 under scale (1, 2, 1) gives r = 1, a
        // cube 2 m wide.
        const float r = static_cast<const SphereCollider&>(collider).radius * std::max({s.x, s.y, s.z});
        box.halfExtents = {r, r, r};
        break;
    }
    case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        const float r = capsule.radius * std::max(s.x, s.z);
        // The half height is never less than the radius: a capsule of height 1 and radius 1 at
        // scale 1 gets 1, not 0.5.
        box.halfExtents = {r, std::max(capsule.height * s.y * 0.5f, r), r};
        break;
    }
    // These keep zero extents; collectNavGeometry sends them to addMesh and addPlane instead.
    case ColliderShape::Mesh:
    case ColliderShape::Plane:
        break;
    }
    return box;
}

// Triggers and colliders attached to a rigid body are left out, as are inactive or destroyed
// objects and layers the settings exclude.
bool isScenery(const Collider& collider, const NavigationMesh& settings) {
    const SceneObject& object = collider.object();
    return !object.isDestroyed() && object.activeInHierarchy() && !collider.isTrigger && !collider.attachedRigidBody() &&
           settings.includesLayer(collider.layer);
}

}  // namespace

NavGeometry collectNavGeometry(const Scene& scene, const NavigationMesh& settings) {
    NavGeometry geometry;
    GeometryBuilder builder(geometry);
    const Vec3 meshOrigin = settings.object().transform().position();
    for (const SceneObject* object : scene.objects()) {
        for (const Collider* collider : object->getComponents<Collider>()) {
            if (!isScenery(*collider, settings)) continue;
            switch (collider->shape()) {
            case ColliderShape::Mesh:
                // A mesh collider without a mesh adds nothing.
                if (const auto& mesh = static_cast<const MeshCollider*>(collider)->mesh()) builder.addMesh(*mesh, object->transform());
                break;
            case ColliderShape::Plane:
                // The settings' size bounds the plane, so it adds a limited area to the grid.
                builder.addPlane(object->transform(), meshOrigin, settings.size);
                break;
            case ColliderShape::Box:
            case ColliderShape::Sphere:
            case ColliderShape::Capsule:
                builder.addBox(boxOf(*collider));
                break;
            }
        }
    }
    return geometry;
}

}  // namespace redline
