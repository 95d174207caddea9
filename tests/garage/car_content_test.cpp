// Car content the loader refuses: values that leave a car NaN or standing still, and prices below zero.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "garage/register.h"
#include "platform/physics/register.h"
#include "platform/scene/content_error.h"
#include "race/register.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

// A controller that drives, with `carName`, and a field or two more or instead.
std::string controllerNamed(const std::string& carName, const std::string& fields = R"("gears": [3, 2], "gearChangeSpeed": [50])") {
    return R"({ "type": "controller", "enginePower": [[1000, 300], [7000, 250]], "carName": ")" + carName + "\", " + fields + " }";
}

std::string templateOf(const std::string& components, const std::string& extra = "") {
    return R"({ "object": { "name": "Car", )" + extra + R"("components": [ )" + components + " ] } }";
}

class CarContent : public ::testing::Test {
protected:
    CarContent() : dir(std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-content" / ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "build.json") << R"({ "scenes": [] })";
        write("templates/hatch.json", templateOf(controllerNamed("Hatch")));
    }

    void write(const std::string& file, const std::string& text) { std::ofstream(dir / file, std::ios::trunc) << text; }

    // The loader's message for the template `file`, or "" when it loads.
    std::string refusal(const std::string& file) {
        TestWorld world(dir);
        registerPhysicsComponents(world.components());
        registerRaceComponents(world.components());
        registerGarageComponents(world.components());
        try {
            world.engine().content().loadTemplate(file);
        } catch (const ContentError& error) {
            return error.what();
        }
        return "";
    }

    std::filesystem::path dir;
};

TEST_F(CarContent, ValuesThatBreakTheCarAreRefusedAtTheirPlace) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {templateOf(R"({ "type": "rigidBody", "mass": -3 })"), "templates/bad.json: object.components[0].mass: must be above 0, found -3"},
        {templateOf(R"({ "type": "rigidBody", "mass": 0 })"), "object.components[0].mass: must be above 0, found 0"},
        {templateOf("", R"("children": [ { "name": "0", "components": [ { "type": "wheelCollider", "radius": 0 } ] } ], )"),
         "object.children[0].components[0].radius: must be above 0, found 0"},
        {templateOf(controllerNamed("Hatch", R"("gears": [])")), "object.components[0].gears: needs at least 2 entries, found 0"},
        {templateOf(controllerNamed("Hatch", R"("gears": [3, 2, 1], "gearChangeSpeed": [50])")),
         "object.components[0].gearChangeSpeed: needs an entry for each gear but the top one (2), found 1"},
        {templateOf(R"({ "type": "controller", "carName": "Hatch", "gears": [3, 2], "gearChangeSpeed": [50] })"),
         "object.components[0].enginePower: needs at least 1 entry, found 0"},
        {templateOf(controllerNamed("Hatch", R"("gears": [3, 2], "gearChangeSpeed": [50], "carPrice": -1)")),
         "object.components[0].carPrice: must be at least 0, found -1"},
        {templateOf(R"({ "type": "carModifier", "P_engineUpgrade": [0, 10], "P_colorUpgrade": [0, 20, -5] })"),
         "object.components[0].P_colorUpgrade[2]: must be at least 0, found -5"},
    };
    for (const auto& c : cases) {
        write("templates/bad.json", c.text);
        EXPECT_NE(refusal("templates/bad.json").find(c.message), std::string::npos)
            << "wanted: " << c.message << "\ngot: " << refusal("templates/bad.json");
    }
    EXPECT_EQ(refusal("templates/hatch.json"), "");
}

}  // namespace
}  // namespace redline::testing
