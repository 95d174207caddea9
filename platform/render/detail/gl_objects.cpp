/*
 * Creates OpenGL objects inside owners that delete them, builds shader programs, and keeps meshes
 * in buffers ready to draw. GpuMesh records its attribute layout in a vertex array once, at
 * construction; upload() then refills the same buffers, so that layout stays valid and drawing
 * needs only the vertex array and the index count. The count is zero until an upload succeeds, and
 * draw() issues nothing while it is.
 */
#include "platform/render/detail/gl_objects.h"

#include <algorithm>
#include <vector>

namespace redline::detail {
namespace {

template <typename T>
GLsizeiptr bytes(const std::vector<T>& list) {
    return static_cast<GLsizeiptr>(list.size() * sizeof(T));
}

template <typename T>
void fill(const GlObject& buffer, GLenum target, const std::vector<T>& list, GLenum usage) {
    glBindBuffer(target, buffer.id());
    glBufferData(target, bytes(list), list.empty() ? nullptr : list.data(), usage);
}

// On success the caller owns the returned shader; on failure it is already deleted, the result is
// 0 and `problem` holds the stage and the log.
GLuint compile(GLenum stage, std::initializer_list<const char*> pieces, std::string& problem) {
    const GLuint shader = glCreateShader(stage);
    const std::vector<const GLchar*> sources(pieces);
    // Without a length array each piece is read up to its terminating zero. Nothing is inserted
    // between pieces, so one ending in a directive must bring its own newline.
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and is 0 when there is no log; c_str()
    // below drops the padding.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    problem = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlObject makeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    // The lambda captures nothing, so it converts to the plain function pointer GlObject stores.
    return {id, [](GLuint name) { glDeleteBuffers(1, &name); }};
}

GlObject makeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return {id, [](GLuint name) { glDeleteVertexArrays(1, &name); }};
}

GlObject makeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return {id, [](GLuint name) { glDeleteFramebuffers(1, &name); }};
}

GlObject makeRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return {id, [](GLuint name) { glDeleteRenderbuffers(1, &name); }};
}

GlObject makeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return {id, [](GLuint name) { glDeleteTextures(1, &name); }};
}

GlObject buildProgram(std::initializer_list<const char*> vertex, std::initializer_list<const char*> fragment,
                      std::string& problem) {
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, vertex, problem);
    if (!vertexShader) return {};
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, fragment, problem);
    if (!fragmentShader) {
        // Shaders are bare names here, without an owner, so this early return has to delete the
        // first one itself.
        glDeleteShader(vertexShader);
        return {};
    }
    // Owned from here on, so a failed link deletes the program on return.
    GlObject program(glCreateProgram(), [](GLuint name) { glDeleteProgram(name); });
    glAttachShader(program.id(), vertexShader);
    glAttachShader(program.id(), fragmentShader);
    glLinkProgram(program.id());
    // Linked programs keep what they need; the shaders go once the program does.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program.id(), length, nullptr, log.data());
    problem = std::string("link: ") + log.c_str();
    return {};
}

std::string meshProblem(const Mesh& mesh) {
    const std::size_t vertices = mesh.positions.size();
    if (mesh.normals.size() != vertices || mesh.colors.size() != vertices)
        return std::to_string(vertices) + " positions but " + std::to_string(mesh.normals.size()) + " normals and " +
               std::to_string(mesh.colors.size()) + " colours";
    if (mesh.indices.size() % 3 != 0) return std::to_string(mesh.indices.size()) + " indices, not whole triangles";
    // max_element of an empty list gives its end, which must not be read. With 4 vertices the
    // highest valid index is 3.
    if (!mesh.indices.empty()) {
        const std::uint32_t highest = *std::max_element(mesh.indices.begin(), mesh.indices.end());
        if (highest >= vertices)
            return "index " + std::to_string(highest) + " past its " + std::to_string(vertices) + " vertices";
    }
    return {};
}

GpuMesh::GpuMesh()
    : vertexArray_(makeVertexArray()),
      positions_(makeBuffer()),
      normals_(makeBuffer()),
      colors_(makeBuffer()),
      indices_(makeBuffer()) {
    glBindVertexArray(vertexArray_.id());
    const auto attribute = [](const GlObject& buffer, Attribute slot, GLint components) {
        // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER, so the bind
        // comes first.
        glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    // Stride 0 means tightly packed floats; padding in either type would shift every vertex after
    // the first.
    static_assert(sizeof(Vec3) == 3 * sizeof(float) && sizeof(Color) == 4 * sizeof(float));
    attribute(positions_, kPosition, 3);
    attribute(normals_, kNormal, 3);
    attribute(colors_, kColor, 4);
    // The element buffer binding belongs to the vertex array, so it is bound while this one is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    glBindVertexArray(0);
}

bool GpuMesh::upload(const Mesh& mesh, GLenum usage) {
    // Cleared before the check, so a refused mesh leaves nothing to draw instead of the previous
    // contents.
    indexCount_ = 0;
    if (!meshProblem(mesh).empty()) return false;
    // Binding the index buffer in fill() changes the bound vertex array, so it has to be this
    // mesh's own.
    glBindVertexArray(vertexArray_.id());
    fill(positions_, GL_ARRAY_BUFFER, mesh.positions, usage);
    fill(normals_, GL_ARRAY_BUFFER, mesh.normals, usage);
    fill(colors_, GL_ARRAY_BUFFER, mesh.colors, usage);
    fill(indices_, GL_ELEMENT_ARRAY_BUFFER, mesh.indices, usage);
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(mesh.indices.size());
    return true;
}

bool GpuMesh::draw() const {
    if (indexCount_ == 0) return false;
    glBindVertexArray(vertexArray_.id());
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    return true;
}

// Neither binds nor checks for an empty mesh: call bind() and point the instance attributes first.
void GpuMesh::drawInstances(GLsizei count) const {
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace redline::detail
