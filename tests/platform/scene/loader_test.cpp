/*
 * Checks that scene files become the live scenes they describe, and that a faulty file is refused
 * as a whole with its place and reason. One fixture uses the content a plain TestWorld runs on;
 * the other writes a small content folder of its own, so its tests control the exact text that is
 * loaded. Scene files name component types and tunes by string, so these are registered before a
 * load that uses them. After an accepted load the tests run a frame before they look at the scene.
 * Refusals are judged by the return value, the captured log and the scene that stays active.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "tests/platform/scene/test_components.h"
#include "tests/support/test_world.h"

namespace redline::testing {
namespace {

// Tunes exist for the names "engine" and "skid" only.
void registerTunes(ContentLibrary& content) {
    // A name outside the two gets null, which the 'horn' case among the faulty files needs for its
    // "unknown tune" message. The title differs from the name ("engine" gives "engine tune"), so a
    // test can tell the asset from its key.
    content.registerAssetKind<Tune>([](std::string_view name) -> std::shared_ptr<const Tune> {
        if (name != "engine" && name != "skid") return nullptr;
        return std::make_shared<const Tune>(Tune{std::string(name) + " tune"});
    });
}

class Loader : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so no scene or registration carries over from
    // one test to the next.
    Loader() {
        registerTestComponents(world.components());
        registerTunes(world.engine().content());
    }
    TestWorld world;
};

// The expected values mirror the "fields" scene in the content folder, so the two must change
// together.
TEST_F(Loader, SetsEveryKindOfFieldAndBindsOperations) {
    ASSERT_TRUE(world.engine().scenes().load("fields"));
    world.frame();
    Scene& scene = *world.engine().scene();
    EXPECT_EQ(scene.name(), "fields");
    // The build index is the place in the build list, counted from 0. Reordering that list breaks
    // this check and also the background test, which loads "big" by its index 2.
    EXPECT_EQ(scene.buildIndex(), 1);

    auto* sink = scene.find("Everything")->getComponent<KitchenSink>();
    ASSERT_NE(sink, nullptr);
    EXPECT_FLOAT_EQ(sink->number, 2.5f);
    EXPECT_EQ(sink->count, -7);
    EXPECT_TRUE(sink->flag);
    EXPECT_EQ(sink->label, "Owned");
    EXPECT_EQ(sink->mode, KitchenSink::Drive::rearWheelDrive);
    EXPECT_EQ(sink->offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(sink->size, (Vec2{4, 5}));
    // The tolerance is tight enough to tell 128 / 255, about 0.50196, from a plain 0.5.
    EXPECT_NEAR(sink->tint.g, 128.0f / 255, 1e-6f);
    EXPECT_FLOAT_EQ(sink->glow.a, 0.5f);
    EXPECT_FLOAT_EQ(sink->power.evaluate(4000), 400);
    EXPECT_FLOAT_EQ(sink->grip.stiffness, 2);
    EXPECT_EQ(sink->gears, (std::vector<float>{3.5f, 2.1f, 1.4f}));
    SceneObject* target = scene.find("Target");
    // Compared by address: the path in the file must have resolved to the very object living in
    // this scene, and for goalProbe to the component on it.
    EXPECT_EQ(sink->goal.get(), target);
    EXPECT_EQ(sink->goalProbe.get(), target->getComponent<Probe>());
    EXPECT_FALSE(sink->nothing);
    ASSERT_NE(sink->car, nullptr);
    EXPECT_EQ(sink->car->path(), "templates/rig.json");
    // Forward is +z for an unturned object; a quarter turn to the right takes it to +x, hence an x
    // of about 1.
    EXPECT_NEAR(target->transform().forward().x, 1.0f, 1e-5f);

    ASSERT_TRUE(sink->tune);
    // The title comes from the registered lookup, the name from the scene file; together they show
    // that the reference keeps its key next to the asset it found.
    EXPECT_EQ(sink->tune->title, "engine tune");
    EXPECT_EQ(sink->tune.name(), "engine");

    // The count must be exactly 1, so an operation that ran during loading as well, or was bound
    // twice, would fail here.
    sink->onClick.invoke();
    EXPECT_EQ(sink->bumps, 1);
    EXPECT_EQ(sink->added, 5);

    // An object made from a template keeps the template's parts; listed fields override them.
    SceneObject* copy = scene.find("Rig Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tag(), "AI");
    // The override has to land in the Holder that came with the template. Adding a second Holder
    // for the listed fields would make this 2.
    EXPECT_EQ(copy->getComponents<Holder>().size(), 1u);
    EXPECT_EQ(copy->getComponent<Holder>()->note, "overridden");
    // The reference must lead to the copy's own first wheel, not to the one inside the shared
    // template.
    EXPECT_EQ(copy->getComponent<Holder>()->target.get(), copy->findChild("wheels")->child(0));
}

// Writes a scene file into a scratch content folder that also has the build list.
class BrokenFiles : public ::testing::Test {
protected:
    // The folder carries the running test's name, so tests of this fixture don't overwrite each
    // other's files.
    BrokenFiles() : dir(std::filesystem::path(REDLINE_BINARY_DIR) / "scratch-content" / ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        // Nothing deletes the folder after a test, so files of an earlier run may still be there.
        // They have to go first: copy_file below fails when its target already exists.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        // The order sets the indices: "good" is 0 and "bad" is 1. No bad.json exists yet;
        // expectRefused writes it. Each temporary stream closes at the end of its statement, so
        // the text is on disk before a world reads it.
        std::ofstream(dir / "build.json") << R"({ "scenes": ["good", "bad"] })";
        std::ofstream(dir / "scenes/good.json") << R"({ "objects": [ { "name": "Keep" } ] })";
        // Needed by the nesting test, which places this template at the bottom of a deep chain of
        // objects.
        std::filesystem::copy_file(REDLINE_TEST_DATA_DIR "/content/templates/rig.json", dir / "templates/rig.json");
    }

    // Loads `text` as the scene "bad" over the scene "good" and expects `message` in the log.
    void expectRefused(const std::string& text, const std::string& message) {
        std::ofstream(dir / "scenes/bad.json", std::ios::trunc) << text;
        // A new world for each call, made after the file is written, so no case starts from the
        // state the previous one left.
        TestWorld world(dir);
        registerTestComponents(world.components());
        registerTunes(world.engine().content());
        // A failed ASSERT leaves only this helper, not the test that called it; a loop over cases
        // goes on with the next one.
        ASSERT_TRUE(world.engine().scenes().load("good"));
        world.frame();
        // Capturing starts after "good" is in, so its messages can't stand in for the one that is
        // wanted.
        LogCapture log;
        // The refusal must show in the return value at once. The frame after it gives a wrongly
        // queued switch the chance to happen, so that the checks below would notice.
        EXPECT_FALSE(world.engine().scenes().load("bad")) << message;
        world.frame();
        EXPECT_TRUE(log.contains(message)) << "wanted: " << message << "\ngot: " << log.joined().substr(0, 2000);
        // Nothing of the faulty scene came in; the good one runs on.
        EXPECT_EQ(world.engine().scenes().activeSceneName(), "good");
        EXPECT_NE(world.engine().scene()->find("Keep"), nullptr);
    }

    std::filesystem::path dir;
};

TEST_F(BrokenFiles, AFaultyFileIsRefusedWholeWithFilePlaceAndReason) {
    // Each message pins the place as a path from the top of the file, with indices from 0. The
    // number cases fail at different stages: 1e999 is already too large for a double, while 1e308
    // fits a double but not a float, whose limit is about 3.4e38. In the same way
    // 18446744073709551615 still fits 64 unsigned bits, so only the field's 32-bit check can
    // refuse it, and 4294967296 is 2 to the 32nd, one more than 32 bits can hold.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "contoller" } ] } ] })",
         "scenes/bad.json: objects[0].components[0].type: unknown component 'contoller'"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "probe", "sped": 1 } ] } ] })",
         "objects[0].components[0].sped: 'probe' has no field 'sped' (fields: speed)"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "probe", "speed": "fast" } ] } ] })",
         "objects[0].components[0].speed: expected a number, found string"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "kitchenSink", "mode": "hoverDrive" } ] } ] })",
         "'hoverDrive' is not one of frontWheelDrive, rearWheelDrive, allWheelDrive"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "kitchenSink", "count": 1.5 } ] } ] })",
         "objects[0].components[0].count: expected a whole number"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "holder", "target": "A/missing" } ] } ] })",
         "objects[0].components[0].target: no object at 'A/missing' (missing 'missing')"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "kitchenSink", "goalProbe": "A" } ] } ] })",
         "'A' has no component of the type this field needs"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "kitchenSink", "pair": ["A", "A", "A"] } ] } ] })",
         "objects[0].components[0].pair: at most 2 entries, found 3"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "kitchenSink",
              "onClick": [ { "target": "A", "component": "kitchenSink", "operation": "add" } ] } ] } ] })",
         "objects[0].components[0].onClick[0]: 'add' needs an integer \"argument\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "kitchenSink",
              "onClick": [ { "target": "A", "component": "kitchenSink", "operation": "explode" } ] } ] } ] })",
         "'kitchenSink' has no operation 'explode'"},
        {R"({ "objects": [ { "name": "A", "template": "templates/nowhere.json" } ] })",
         "objects[0].template: template 'templates/nowhere.json' could not be loaded"},
        {R"({ "objects": [ { "nam": "A" } ] })", "objects[0].nam: unknown key 'nam'"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "kitchenSink", "tune": "horn" } ] } ] })",
         "objects[0].components[0].tune: unknown tune 'horn'"},
        {"{ \"objects\": [\n  { \"name\": \"A\", }\n] }", "scenes/bad.json: line 2, column"},
        {R"({ "objects": [ { "name": "A", "position": [1, 2] } ] })", "objects[0].position: expected an array of 3 numbers"},
        // A key given twice would otherwise keep only its last value.
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "probe", "speed": 1, "speed": 2 } ] } ] })",
         "scenes/bad.json: objects[0].components[0].speed: the key 'speed' is given twice in this object"},
        {R"({ "objects": [ { "name": "A", "children": [ { "name": "B" } ], "name": "C" } ] })",
         "objects[0].name: the key 'name' is given twice"},
        // Numbers beyond a double, beyond a float, beyond 32 bits.
        {"{ \"objects\": [\n  { \"name\": \"A\", \"components\": [ { \"type\": \"probe\", \"speed\": 1e999 } ] } ] }",
         "scenes/bad.json: objects[0].components[0].speed: number overflow parsing '1e999' (line 2, column"},
        {R"({ "objects": [ { "name": "A", "position": [1, -1e999, 2] } ] })", "objects[0].position[1]: number overflow"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "probe", "speed": 1e308 } ] } ] })",
         "objects[0].components[0].speed: the number 1e+308 is too large for a float"},
        {R"({ "objects": [ { "name": "A", "position": [0, -1e39, 0] } ] })",
         "objects[0].position[1]: the number -1e+39 is too large for a float"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "kitchenSink", "count": 18446744073709551615 } ] } ] })",
         "objects[0].components[0].count: the number does not fit in 32 bits"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "kitchenSink",
              "onClick": [ { "target": "A", "component": "kitchenSink", "operation": "add", "argument": 4294967296 } ] } ] } ] })",
         "objects[0].components[0].onClick[0].argument: the number does not fit in 32 bits"},
    };
    for (const auto& c : cases) expectRefused(c.text, c.message);
}

// `levels` objects, each the only child of the one before; the innermost may be made from `innermost`.
std::string nestedObjects(std::size_t levels, const std::string& innermost = "") {
    std::string text;
    // Opens one wrapper fewer than `levels`, since the innermost object is a level itself: 3 gives
    // two wrappers and the object inside them. Both 0 and 1 give a single object.
    for (std::size_t i = 1; i < levels; ++i) text += R"({ "name": "n", "children": [ )";
    // The raw string ends with the quote that opens the template's path; the escaped quote after
    // `innermost` closes it.
    text += innermost.empty() ? R"({ "name": "n" })" : R"({ "name": "n", "template": ")" + innermost + "\" }";
    for (std::size_t i = 1; i < levels; ++i) text += " ] }";
    return R"({ "objects": [ )" + text + " ] }";
}

// Path of the object at the given level as the loader reports it: 1 gives "objects[0]", 3 gives
// "objects[0].children[0].children[0]".
std::string childrenPath(std::size_t levels) {
    std::string path = "objects[0]";
    for (std::size_t i = 1; i < levels; ++i) path += ".children[0]";
    return path;
}

// Tests both sides of the limit: 64 levels load, 65 are refused. A template counts with its full
// depth: placed at level 63, the three levels of the rig would take up 63, 64 and 65.
TEST_F(BrokenFiles, ObjectsNestAtMostSixtyFourLevelsDeep) {
    std::ofstream(dir / "scenes/good.json", std::ios::trunc) << nestedObjects(64);
    TestWorld world(dir);
    ASSERT_TRUE(world.engine().scenes().load("good"));
    world.frame();
    std::size_t levels = 0;
    // All the objects share one name, so the count relies on find returning the outermost one.
    // From there the walk follows first children until child(0) gives null.
    for (const SceneObject* at = world.engine().scene()->find("n"); at; at = at->child(0)) ++levels;
    EXPECT_EQ(levels, 64u);

    // expectRefused loads "good" first and looks for "Keep" in it afterwards, so the usual scene
    // has to be put back before the calls below.
    std::ofstream(dir / "scenes/good.json", std::ios::trunc) << R"({ "objects": [ { "name": "Keep" } ] })";
    // The place reported is the children key of the 64th object, the first point where the limit
    // is passed.
    expectRefused(nestedObjects(65), "scenes/bad.json: " + childrenPath(64) + ".children: objects nest deeper than 64 levels");
    // Far deeper files are refused the same way, without running out of stack.
    expectRefused(nestedObjects(16000), childrenPath(64) + ".children: objects nest deeper than 64 levels");
    // The rig template is three levels deep.
    expectRefused(nestedObjects(63, "templates/rig.json"),
                  childrenPath(63) + ".template: template 'templates/rig.json' would nest objects deeper than 64 levels");
}

TEST_F(BrokenFiles, UnknownScenesAndIndicesAreRefused) {
    TestWorld world(dir);
    // Index 0 is "good", the first name in the scratch build list.
    ASSERT_TRUE(world.engine().scenes().load(0));
    world.frame();
    LogCapture log;
    EXPECT_FALSE(world.engine().scenes().load("superMarioMapp"));
    EXPECT_FALSE(world.engine().scenes().load(7));
    // A background load has no true or false to return, so it signals refusal with a null handle.
    EXPECT_EQ(world.engine().scenes().loadInBackground(-1), nullptr);
    EXPECT_TRUE(log.contains("scene 'superMarioMapp' is not in the build list"));
    // With two scenes listed, only 0 and 1 are valid; the message gives the size of the list as
    // well as the index asked for.
    EXPECT_TRUE(log.contains("no scene at build index 7 (the build list has 2)"));
    world.frame();
    EXPECT_EQ(world.engine().scenes().activeSceneName(), "good");
}

TEST_F(Loader, BackgroundLoadReportsProgressThenSwitchesIn) {
    // Starting from a scene with another name lets the loop below see on which side of the switch
    // it is.
    ASSERT_TRUE(world.engine().scenes().load("empty"));
    world.frame();
    auto load = world.engine().scenes().loadInBackground(2);  // "big": twenty objects
    ASSERT_NE(load, nullptr);
    std::vector<float> seen;
    while (!load->isDone()) {
        // Ends the test after 100 frames if the load never finishes, instead of hanging.
        ASSERT_LT(seen.size(), 100u);
        // The old scene must stay active while progress is below 1; the new one may be active only
        // once it reaches 1.
        EXPECT_EQ(world.engine().scenes().activeSceneName(), load->progress() < 1 ? "empty" : "big");
        // Noted before the frame runs, so the first entry is the progress before any work was
        // done.
        seen.push_back(load->progress());
        world.frame();
    }
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(world.engine().scenes().activeSceneName(), "big");
    EXPECT_EQ(world.engine().scenes().activeSceneIndex(), 2);
    EXPECT_EQ(world.engine().scene()->findAllWithTag("Crowd").size(), 20u);
    ASSERT_GT(seen.size(), 5u);  // spread over frames
    EXPECT_FLOAT_EQ(seen.front(), 0.0f);
    // Progress may stand still but never fall, and stays at 0.9 or below until the load is done;
    // the final 1 appears only after the loop above.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]);
        EXPECT_LE(seen[i], 0.9f);
    }
}

}  // namespace
}  // namespace redline::testing
