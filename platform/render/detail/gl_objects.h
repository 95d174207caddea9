#pragma once
// Owners of OpenGL objects and the meshes uploaded into them. Everything here needs the renderer's
// context current, when made and when destroyed. Included by this folder's .cpp files only.
#include <epoxy/gl.h>

#include <string>
#include <utility>

#include "platform/geometry/mesh.h"

namespace redline::detail {

// One OpenGL object name with the call that deletes it.
class GlObject {
public:
    using Deleter = void (*)(GLuint);

    GlObject() = default;
    GlObject(GLuint id, Deleter destroy) : id_(id), destroy_(destroy) {}
    GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)), destroy_(other.destroy_) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
            destroy_ = other.destroy_;
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    ~GlObject() { reset(); }

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) destroy_(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
    Deleter destroy_ = nullptr;
};

GlObject makeBuffer();
GlObject makeVertexArray();
GlObject makeFramebuffer();
GlObject makeRenderbuffer();
GlObject makeTexture();

// A linked program from GLSL sources, each stage given as pieces joined in order; an empty object,
// with `problem` naming the stage and the compiler's words, when it does not build.
GlObject buildProgram(std::initializer_list<const char*> vertex, std::initializer_list<const char*> fragment,
                      std::string& problem);

// Vertex attribute slots every mesh program reads.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kColor = 2 };

// A Mesh in buffers on the graphics card: positions, normals and colours in their own buffers,
// drawn as indexed triangles.
class GpuMesh {
public:
    GpuMesh();
    // Replaces the contents; refused (false, and nothing drawn) for a mesh whose lists disagree in
    // length or whose indices point past its vertices. GL_STATIC_DRAW for meshes uploaded once,
    // GL_STREAM_DRAW for those rebuilt every frame.
    bool upload(const Mesh& mesh, GLenum usage);
    // False when there was nothing to draw and no call was issued.
    bool draw() const;
    bool empty() const { return indexCount_ == 0; }
    // For drawing many copies: binds the vertex array (where instance attributes are then pointed),
    // then draws `count` copies of it.
    void bind() const { glBindVertexArray(vertexArray_.id()); }
    void drawInstances(GLsizei count) const;

private:
    GlObject vertexArray_;
    GlObject positions_;
    GlObject normals_;
    GlObject colors_;
    GlObject indices_;
    GLsizei indexCount_ = 0;
};

// Why a mesh cannot be drawn, or empty when it can.
std::string meshProblem(const Mesh& mesh);

}  // namespace redline::detail
