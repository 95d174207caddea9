/*
 * Turns the JSON text of a mesh file into a Mesh and teaches the content library to load such
 * files by name. The loader given to the library checks the name, reads the whole file and passes
 * its text to parseMeshFile, which parses it and has a MeshReader check and convert the result.
 * Corners are read before triangles because every index is checked against their number. The first
 * fault throws a ContentError, so a caller gets a complete mesh or none.
 */
#include "platform/render/mesh_file.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/render/model_shape.h"
#include "platform/scene/content_error.h"
#include "platform/scene/detail/content_json.h"
#include "platform/scene/content_library.h"

namespace redline {
namespace {

using Json = nlohmann::json;

// Far more than any model the game draws; a larger file is surely not one.
constexpr std::size_t kMaxVertices = 65536;

constexpr Color kWhite{1, 1, 1, 1};

class MeshReader {
public:
    explicit MeshReader(std::string shownName) : shown_(std::move(shownName)) {}

    std::shared_ptr<const Mesh> read(const Json& json) const {
        if (!json.is_object()) fail("", "a mesh file is { \"vertices\": [...], \"triangles\": [...] }");
        // Runs before the required keys are looked for, so a misspelt "vertexs" is reported by its
        // own name and not as a missing "vertices".
        for (const auto& [key, value] : json.items())
            if (key != "vertices" && key != "triangles") fail(key, "unknown key '" + key + "' (a mesh file has vertices and triangles)");
        const std::vector<Vec3> corners = vertices(list(json, "vertices"));
        const Json& triangles = list(json, "triangles");
        auto mesh = std::make_shared<Mesh>();
        // Corners go into an empty mesh in file order, so an index from the file serves unchanged
        // as the mesh's own in addTriangle.
        for (const Vec3& corner : corners) mesh->addVertex(corner, Vec3::zero(), kWhite);
        for (std::size_t t = 0; t < triangles.size(); ++t) {
            const std::string at = "triangles[" + std::to_string(t) + "]";
            const Json& triangle = triangles[t];
            if (!triangle.is_array() || triangle.size() != 3) fail(at, "expected three vertex indices [a, b, c]");
            std::uint32_t corner[3];
            for (std::size_t k = 0; k < 3; ++k)
                corner[k] = static_cast<std::uint32_t>(index(triangle[k], corners.size(), at + "[" + std::to_string(k) + "]"));
            const Vec3 normal = faceNormal(corners[corner[0]], corners[corner[1]], corners[corner[2]]);
            // The normal is used only as a test of area and is not stored. Writing the test as a
            // negated "greater than" also refuses a length that is not a number, which "less than
            // or equal" would let through.
            if (!(normal.length() > 0.5f)) fail(at, "its corners lie on one line (a triangle of no area)");
            mesh->addTriangle(corner[0], corner[1], corner[2]);
        }
        return mesh;
    }

private:
    [[noreturn]] void fail(const std::string& where, const std::string& reason) const {
        throw ContentError(shown_, where, reason);
    }

    // The result refers into `json`, so the parsed document must outlive it. The size limit holds
    // for triangles as well as vertices, and exactly 65536 entries still pass.
    const Json& list(const Json& json, const char* key) const {
        const auto found = json.find(key);
        if (found == json.end()) fail("", std::string("a mesh file needs \"") + key + "\"");
        if (!found->is_array() || found->empty()) fail(key, "expected a non-empty array");
        if (found->size() > kMaxVertices) fail(key, "more than " + std::to_string(kMaxVertices) + " entries");
        return *found;
    }

    std::vector<Vec3> vertices(const Json& list) const {
        std::vector<Vec3> out;
        for (std::size_t v = 0; v < list.size(); ++v) {
            const std::string at = "vertices[" + std::to_string(v) + "]";
            const Json& vertex = list[v];
            if (!vertex.is_array() || vertex.size() != 3) fail(at, "expected three numbers [x, y, z]");
            float xyz[3];
            for (std::size_t k = 0; k < 3; ++k) {
                const std::string component = at + "[" + std::to_string(k) + "]";
                if (!vertex[k].is_number()) fail(component, std::string("expected a number, found ") + vertex[k].type_name());
                const auto value = vertex[k].get<double>();
                // Checked as a double before narrowing: 1e39 is finite here but beyond a float's
                // range, where the conversion would be undefined.
                if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
                    fail(component, "not a finite number that a float can hold");
                xyz[k] = static_cast<float>(value);
            }
            out.push_back({xyz[0], xyz[1], xyz[2]});
        }
        return out;
    }

    std::size_t index(const Json& json, std::size_t count, const std::string& at) const {
        if (!json.is_number_integer()) fail(at, std::string("expected a vertex index, found ") + json.type_name());
        // Each kind of integer is compared in its own type, so -1 is caught as negative and not
        // wrapped to a huge index. With 3 vertices, 2 passes and 3 is refused. The count is at
        // least 1, since list() refuses an empty array, so the range in the message cannot wrap
        // either.
        if (json.is_number_unsigned() ? json.get<std::uint64_t>() >= count : json.get<std::int64_t>() < 0 || json.get<std::int64_t>() >= static_cast<std::int64_t>(count))
            fail(at, "index " + json.dump() + " is outside the " + std::to_string(count) + " vertices (0 to " + std::to_string(count - 1) + ")");
        return json.get<std::size_t>();
    }

    std::string shown_;
};

// Names are folders and a file name below meshes/, never a way out of it.
bool safeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The loop also runs when start equals the size, so a trailing slash is caught: "cars/" gives
    // "cars" and then an empty part, which is refused. After the last part, start is one past the
    // size and the loop ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::shared_ptr<const Mesh> parseMeshFile(const std::string& text, const std::string& shownName) {
    return MeshReader(shownName).read(parseContentJson(text, shownName));
}

void registerMeshLibrary(ContentLibrary& content) {
    // The root is captured as a copy, so the loader does not refer back to `content` when it runs
    // later.
    content.registerAssetKind<Mesh>([root = content.root()](std::string_view name) -> std::shared_ptr<const Mesh> {
        if (!safeName(name)) throw ContentError("", "", "'" + std::string(name) + "' is not a mesh name (folders and a name below meshes/, without . or ..)");
        const std::string shown = "meshes/" + std::string(name) + ".json";
        std::ifstream in(root / shown, std::ios::binary);
        if (!in) throw ContentError("", "", "unknown mesh '" + std::string(name) + "' (no file " + shown + ")");
        std::ostringstream text;
        text << in.rdbuf();
        return parseMeshFile(text.str(), shown);
    });
}

}  // namespace redline
