#include "platform/render/detail/instances.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/render/render_components.h"

namespace redline::detail {
namespace {

// What turns normals with `model`: the cofactor matrix, which is the inverse transpose up to a
// positive factor for a mirroring model too, and stays defined for a flattened one (a plane of
// height 0). The shader normalises.
glm::mat3 normalMatrix(const glm::mat4& model) {
    const glm::mat3 m(model);
    const glm::mat3 cofactors(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    return glm::determinant(m) < 0 ? -cofactors : cofactors;
}

void put(float (&into)[4], Color c, float fourth) {
    into[0] = c.r;
    into[1] = c.g;
    into[2] = c.b;
    into[3] = fourth;
}

}  // namespace

Instance makeInstance(const glm::mat4& model, const Material* material, float bareSmoothness) {
    const Color base = material ? material->color : Color{1, 1, 1, 1};
    const Color glow = material ? material->emission : Color{0, 0, 0, 1};
    const float smooth = material ? std::clamp(material->smoothness, 0.0f, 1.0f) : bareSmoothness;
    Instance instance;
    std::memcpy(instance.model, glm::value_ptr(model), sizeof(instance.model));
    const glm::mat3 normals = normalMatrix(model);
    std::memcpy(instance.normalMatrix, glm::value_ptr(normals), sizeof(instance.normalMatrix));
    put(instance.surface, base, smooth);
    instance.emission[0] = glow.r;
    instance.emission[1] = glow.g;
    instance.emission[2] = glow.b;
    return instance;
}

bool mirrors(const glm::mat4& model) { return glm::determinant(glm::mat3(model)) < 0; }

void setConstantInstance(const Instance& instance) {
    for (GLuint column = 0; column < 4; ++column) glVertexAttrib4fv(kModel + column, instance.model + 4 * column);
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttrib3fv(kNormalMatrix + column, instance.normalMatrix + 3 * column);
    glVertexAttrib4fv(kSurface, instance.surface);
    glVertexAttrib3fv(kEmission, instance.emission);
}

InstanceBuffer::InstanceBuffer() : buffer_(makeBuffer()) {}

void InstanceBuffer::upload(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    // A fresh store each frame lets the driver keep drawing from last frame's meanwhile.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
}

bool InstanceBuffer::draw(const GpuMesh& mesh, std::size_t first, std::size_t count) const {
    if (count == 0 || mesh.empty()) return false;
    mesh.bind();
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    // OpenGL 3.3 (and ES 3.0) draws have no base instance, so the attributes are pointed at the run.
    const std::size_t base = first * sizeof(Instance);
    const auto attribute = [base](GLuint slot, GLint components, std::size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offset));
        glVertexAttribDivisor(slot, 1);
    };
    for (GLuint column = 0; column < 4; ++column)
        attribute(kModel + column, 4, offsetof(Instance, model) + column * 4 * sizeof(float));
    for (GLuint column = 0; column < 3; ++column)
        attribute(kNormalMatrix + column, 3, offsetof(Instance, normalMatrix) + column * 3 * sizeof(float));
    attribute(kSurface, 4, offsetof(Instance, surface));
    attribute(kEmission, 3, offsetof(Instance, emission));
    mesh.drawInstances(static_cast<GLsizei>(count));
    return true;
}

}  // namespace redline::detail
