// Mesh files as the content tool writes them and the loader reads them: well-formed ones become flat-shaded
// meshes, faulty ones are refused naming the file and the entry, and content naming a mesh reports a
// faulty one from the template that names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/render/mesh_file.h"
#include "platform/render/model_shape.h"
#include "platform/render/render_components.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content_error.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/template.h"

namespace redline {
namespace {

constexpr const char* kFile = "meshes/test.json";

// A wedge: a square floor and a slope, five faces of two or one triangles each, corners shared.
constexpr const char* kWedge = R"({
    "vertices": [[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1], [0, 1, 0], [1, 1, 0]],
    "triangles": [[0, 1, 2], [0, 2, 3], [0, 4, 5], [0, 5, 1], [3, 2, 5], [3, 5, 4], [0, 3, 4], [1, 5, 2]]
})";

TEST(MeshFile, CornersAreKeptAsListedAndSharedWithTheNormalsLeftForTheRendererToLightFlat) {
    const auto mesh = parseMeshFile(kWedge, kFile);
    ASSERT_EQ(mesh->vertexCount(), 6u);
    EXPECT_EQ(mesh->positions[5], (Vec3{1, 1, 0}));
    EXPECT_EQ(mesh->indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 1, 3, 2, 5, 3, 5, 4, 0, 3, 4, 1, 5, 2}));
    ASSERT_EQ(mesh->normals.size(), 6u);
    for (const Vec3& n : mesh->normals) EXPECT_EQ(n, Vec3::zero());
    ASSERT_EQ(mesh->colors.size(), 6u);
}

TEST(MeshFile, FaultyFilesAreRefusedNamingTheFileAndTheEntry) {
    struct Case {
        const char* text;
        const char* where;
        const char* reason;  // a part of it
    };
    const Case cases[] = {
        // An index past the vertices, or below them.
        {R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [[0, 1, 3]]})", "triangles[0][2]", "outside the 3 vertices"},
        {R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [[-1, 1, 2]]})", "triangles[0][0]", "outside the 3 vertices"},
        {R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [[0, 1.5, 2]]})", "triangles[0][1]", "expected a vertex index"},
        // Wrong counts: a vertex of two numbers, a triangle of four corners.
        {R"({"vertices": [[0,0,0],[1,0],[0,0,1]], "triangles": [[0, 1, 2]]})", "vertices[1]", "three numbers"},
        {R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [[0, 1, 2, 0]]})", "triangles[0]", "three vertex indices"},
        // Numbers no float holds, whether a double could or not.
        {R"({"vertices": [[0,1e39,0],[1,0,0],[0,0,1]], "triangles": [[0, 1, 2]]})", "vertices[0][1]", "not a finite number"},
        {R"({"vertices": [[0,0,0],[1,0,1e400],[0,0,1]], "triangles": [[0, 1, 2]]})", "vertices[1][2]", "number overflow"},
        {R"({"vertices": [[0,0,0],["1",0,0],[0,0,1]], "triangles": [[0, 1, 2]]})", "vertices[1][0]", "expected a number"},
        // A triangle of no area would have no normal to light it by.
        {R"({"vertices": [[0,0,0],[1,0,0],[2,0,0]], "triangles": [[0, 1, 2]]})", "triangles[0]", "no area"},
        {R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": []})", "triangles", "non-empty"},
        {R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]]})", "", "needs \"triangles\""},
        {R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [[0, 1, 2]], "normals": []})", "normals", "unknown key"},
        {R"([1, 2, 3])", "", "a mesh file is"},
    };
    for (const Case& c : cases) {
        try {
            parseMeshFile(c.text, kFile);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& error) {
            EXPECT_EQ(error.file(), kFile) << c.text;
            EXPECT_EQ(error.where(), c.where) << error.what();
            EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.what();
        }
    }
}

// A content folder of its own with a template whose body names a mesh.
class NamedMeshes : public ::testing::Test {
protected:
    NamedMeshes() : root(std::filesystem::temp_directory_path() / ("named-meshes-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "meshes/cars");
        std::filesystem::create_directories(root / "templates");
        registerRenderComponents(registry);
        registerMeshLibrary(library);
        write("meshes/cars/wedge.json", kWedge);
        write("meshes/cars/broken.json", R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [[0, 1, 2], [2, 1, 7]]})");
    }
    ~NamedMeshes() override { std::filesystem::remove_all(root); }

    void write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
    // A template of one object drawing the mesh `name`, loaded afresh.
    std::shared_ptr<const Template> carDrawing(const std::string& name) {
        const std::string file = "templates/" + std::to_string(++made) + ".json";
        write(file, R"({"object": {"name": "car", "children": [{"name": "body", "components": [{"type": "modelShape", "mesh": ")" + name + R"("}]}]}})");
        return library.loadTemplate(file);
    }

    std::filesystem::path root;
    ComponentRegistry registry;
    ContentLibrary library{root, registry};
    int made = 0;
};

TEST_F(NamedMeshes, AMeshIsReadOnceAndSharedByEveryObjectNamingIt) {
    const auto first = carDrawing("cars/wedge");
    const auto second = carDrawing("cars/wedge");
    const auto* a = first->root().child(0)->getComponent<ModelShape>();
    const auto* b = second->root().child(0)->getComponent<ModelShape>();
    ASSERT_TRUE(a && b && a->mesh && b->mesh);
    EXPECT_EQ(a->mesh.get(), b->mesh.get());
    EXPECT_EQ(a->mesh->triangleCount(), 8u);
    EXPECT_EQ(a->mesh.name(), "cars/wedge");
}

TEST_F(NamedMeshes, AFaultyMissingOrEscapingMeshIsRefusedFromTheTemplateNamingIt) {
    struct Case {
        const char* name;
        std::vector<const char*> told;  // all of these in the message
    };
    const Case cases[] = {
        {"cars/broken", {"templates/", "object.children[0].components[0].mesh", "meshes/cars/broken.json", "triangles[1][2]", "outside the 3 vertices"}},
        {"cars/none", {"object.children[0].components[0].mesh", "unknown mesh 'cars/none'", "meshes/cars/none.json"}},
        {"../templates/1", {"object.children[0].components[0].mesh", "not a mesh name"}},
        {"/etc/passwd", {"not a mesh name"}},
        {"cars/./wedge", {"not a mesh name"}},
    };
    for (const Case& c : cases) {
        try {
            carDrawing(c.name);
            ADD_FAILURE() << "accepted mesh '" << c.name << "'";
        } catch (const ContentError& error) {
            const std::string message = error.what();
            for (const char* part : c.told) EXPECT_NE(message.find(part), std::string::npos) << c.name << ": " << message;
        }
    }
}

}  // namespace
}  // namespace redline
