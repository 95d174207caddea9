#pragma once
// Solids drawn many at a time: each instance carries its own placement and surface, so one draw
// call puts every tree, kerb block or wheel of one primitive on screen. Included by this folder's
// .cpp files only.
#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/detail/gl_objects.h"

namespace redline {
class Material;
}

namespace redline::detail {

// The lit program's per-instance attributes, laid out as the instance buffer holds them.
struct Instance {
    float model[16];          // columns
    float normalMatrix[9];    // columns
    float surface[4];         // base colour, display values; smoothness in the fourth
    float emission[3];        // display values
};

// Attribute slots after the per-vertex ones of gl_objects.h; a matrix takes one slot per column.
enum InstanceAttribute : GLuint { kModel = 3, kNormalMatrix = 7, kSurface = 10, kEmission = 11 };

// Plain white, a little shiny, without a material.
Instance makeInstance(const glm::mat4& model, const Material* material, float bareSmoothness);

// A placement that mirrors turns the winding of its faces over.
bool mirrors(const glm::mat4& model);

// Sets the instance attributes as constants for meshes drawn one at a time without an instance
// buffer (the roads): a vertex array that leaves these slots off reads them.
void setConstantInstance(const Instance& instance);

// Instances uploaded once a frame, drawn in runs of consecutive ones over a shared mesh.
class InstanceBuffer {
public:
    InstanceBuffer();
    void upload(const std::vector<Instance>& instances);
    // Draws `count` copies of `mesh`, starting at instance `first`; false when nothing was drawn.
    bool draw(const GpuMesh& mesh, std::size_t first, std::size_t count) const;

private:
    GlObject buffer_;
};

}  // namespace redline::detail
