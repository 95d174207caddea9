// Car content the loader refuses: values that leave a car NaN or standing still, prices below zero,
// and names under which one car's progress would be stored over the game's or another car's.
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
    // The fields go in last and as they stand, so a caller passes whole JSON members without a
    // comma at the end. Passing any replaces both defaults: a case about "gears" alone has no
    // "gearChangeSpeed" unless it brings its own.
    return R"({ "type": "controller", "enginePower": [[1000, 300], [7000, 250]], "carName": ")" + carName + "\", " + fields + " }";
}

// The extra text lands in front of "components" and must end with a comma of its own, as the
// "children" case does. Empty components still give a valid, empty array.
std::string templateOf(const std::string& components, const std::string& extra = "") {
    return R"({ "object": { "name": "Car", )" + extra + R"("components": [ )" + components + " ] } }";
}

// Gives a test a small content folder on disk with one valid car in it, and loads single templates
// from there in a world of their own. Expected failures are compared as text, so a case names the
// exact place in the template that the loader must point to.
class CarContent : public ::testing::Test {
protected:
    // The folder carries the name of the running test, so tests in this class do not write over
    // each other's files, and clearing it first drops what an earlier run left behind. The valid
    // hatch.json is both the control case and the base for templates that refer to it.
    CarContent() : dir(std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-content" / ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "build.json") << R"({ "scenes": [] })";
        write("templates/hatch.json", templateOf(controllerNamed("Hatch")));
    }

    // Truncates, because the cases rewrite the same bad.json one after another. The stream closes
    // at the end of the statement, so the text is on disk before refusal() loads it.
    void write(const std::string& file, const std::string& text) { std::ofstream(dir / file, std::ios::trunc) << text; }

    // The loader's message for the template `file`, or "" when it loads.
    std::string refusal(const std::string& file) {
        // A new world for each call means that nothing loaded from an earlier bad.json can stand
        // in for the present one. The components are registered before loading, so that the loader
        // can resolve the "type" names in the template.
        TestWorld world(dir);
        registerPhysicsComponents(world.components());
        registerRaceComponents(world.components());
        registerGarageComponents(world.components());
        try {
            world.engine().content().loadTemplate(file);
        } catch (const ContentError& error) {
            // Only a content error becomes text. Another kind of exception passes through and
            // fails the test, so a crash in loading is not mistaken for a refusal.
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
        {templateOf(R"({ "type": "boxCollider", "grip": 0 })"), "object.components[0].grip: must be above 0, found 0"},
        {templateOf(R"({ "type": "meshCollider", "rollingResistance": -0.1 })"),
         "object.components[0].rollingResistance: must be at least 0, found -0.1"},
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
        // Looks for the message anywhere in the text, so most rows can leave out the file name
        // that the first row checks. When the template loads, refusal() gives "" and the search
        // fails as it should.
        EXPECT_NE(refusal("templates/bad.json").find(c.message), std::string::npos)
            << "wanted: " << c.message << "\ngot: " << refusal("templates/bad.json");
    }
    // The control: the same helpers with sound values load, so the refusals above come from the
    // values and not from the way the templates are put together.
    EXPECT_EQ(refusal("templates/hatch.json"), "");
}

TEST_F(CarContent, ACarNameThatWouldShareKeysIsRefused) {
    // Builds the message for a name that equals a key the game itself stores under, such as
    // "currency" for the money. A car of that name would write its ownership over that value.
    const auto stored = [](const char* name) {
        return "object.components[0].carName: '" + std::string(name) + "' is a stored key of the game's own";
    };
    const struct {
        std::string text;
        // A string and not a pointer as in the test above, because stored() returns a temporary
        // whose text would be gone by the time the loop reads it.
        std::string message;
    } cases[] = {
        {templateOf(controllerNamed("currency")), "templates/bad.json: " + stored("currency")},
        {templateOf(controllerNamed("pointer")), stored("pointer")},
        {templateOf(controllerNamed("levelNum")), stored("levelNum")},
        {templateOf(controllerNamed("")), "object.components[0].carName: a car needs a name"},
        // The best race times' keys are the only ones with a '/'.
        {templateOf(controllerNamed("superMarioMap/Hatch")),
         "object.components[0].carName: 'superMarioMap/Hatch' holds a '/', which the keys of best race times keep for themselves"},
        // The name a copy ends with counts, not the one it started from.
        {R"({ "object": { "name": "Copy", "template": "templates/hatch.json",
              "components": [ { "type": "controller", "carName": "pointer" } ] } })",
         stored("pointer")},
    };
    for (const auto& c : cases) {
        write("templates/bad.json", c.text);
        EXPECT_NE(refusal("templates/bad.json").find(c.message), std::string::npos)
            << "wanted: " << c.message << "\ngot: " << refusal("templates/bad.json");
    }
}

TEST_F(CarContent, ACarListWhoseCarsWouldShareKeysIsRefused) {
    // The files are named after their cars, so list() can refer to them by the same text. The
    // three upgrade names look alike on purpose: two equal "Hatch" plus an upgrade key, and the
    // one with a space does not.
    for (const char* name : {"Roadster", "HatchengineUpgrade", "HatchwheelUpgrade", "Hatch engineUpgrade"})
        write("templates/" + std::string(name) + ".json", templateOf(controllerNamed(name)));
    // Takes file names without the extension, so "hatch" here is the car called 'Hatch'. The null
    // between the two cars is an empty place that is passed over but still counted, which is why
    // the second car is reported as vehicles[2].
    const auto list = [](const std::string& first, const std::string& second) {
        return templateOf(R"({ "type": "vehicleList", "vehicles": ["templates/)" + first + R"(.json", null, "templates/)" +
                          second + R"(.json"] })");
    };
    // An upgrade level is stored under the car's name with the upgrade's name joined straight on:
    // Hatch + engineUpgrade = HatchengineUpgrade, which is also the ownership key of a car with
    // that name. The last two rows put the clashing car second and then first, since the check
    // must work in either order.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {list("hatch", "hatch"),
         "templates/bad.json: object.components[0].vehicles[2]: car 'Hatch' has the name of vehicles[0] ('Hatch'): the two would share ownership and upgrade levels"},
        {list("hatch", "HatchengineUpgrade"),
         "vehicles[2]: car 'HatchengineUpgrade' is named as the engineUpgrade key of vehicles[0] ('Hatch')"},
        {list("HatchwheelUpgrade", "hatch"), "vehicles[2]: the wheelUpgrade key of car 'Hatch' is the name of vehicles[0] ('HatchwheelUpgrade')"},
    };
    for (const auto& c : cases) {
        write("templates/bad.json", c.text);
        EXPECT_NE(refusal("templates/bad.json").find(c.message), std::string::npos)
            << "wanted: " << c.message << "\ngot: " << refusal("templates/bad.json");
    }
    write("templates/good.json", list("hatch", "Roadster"));
    EXPECT_EQ(refusal("templates/good.json"), "");
    // The space makes the difference: Hatch's own key is "HatchengineUpgrade", so "Hatch
    // engineUpgrade" is another key and the list loads. Names that merely begin alike are allowed.
    write("templates/good.json", list("hatch", "Hatch engineUpgrade"));
    EXPECT_EQ(refusal("templates/good.json"), "");
}

}  // namespace
}  // namespace redline::testing
