// Pressing E toggles the door the camera looks at, within reach and with nothing in between.
#include <gtest/gtest.h>

#include "levels/door1.h"
#include "levels/player.h"
#include "tests/levels/levels_fixture.h"

namespace redline::testing {
namespace {

class DoorOpener : public LevelsFixture {
protected:
    // A fresh scene with a character whose camera, at the origin, looks along +z.
    Player& character() {
        standIn(6);
        SceneObject& body = scene().createObject("Walker");
        Player& hands = add<Player>(body, "Player");
        hands.interactDistance = 3;
        hands.gameCamera = &scene().createObject("Camera", &body).addComponent<Camera>();
        return hands;
    }

    // A door leaf straight ahead; its collider on the leaf or on a child of it.
    Door1& doorAhead(float ahead, bool colliderOnChild = false) {
        SceneObject& leaf = scene().createObject("Leaf");
        leaf.transform().setPosition({0, 0, ahead});
        SceneObject& shape = colliderOnChild ? scene().createObject("Panel", &leaf) : leaf;
        shape.addComponent<BoxCollider>().size = {1, 2, 0.1f};
        return add<Door1>(leaf, "Door1");
    }
};

TEST_F(DoorOpener, EveryPressTogglesADoorInReachAndInSightOnly) {
    struct Row {
        const char* what;
        float ahead;  // m
        bool colliderOnChild;
        float crateAhead;  // m; 0 for no crate
        bool toggles;
    };
    const Row rows[] = {
        {"within reach", 2.5f, false, 0, true},
        {"beyond reach", 3.5f, false, 0, false},
        {"behind a crate", 2.5f, false, 1.5f, false},
        {"a crate behind it", 2.5f, false, 2.9f, true},
        {"its collider on a child", 2.5f, true, 0, false},
    };
    for (const Row& row : rows) {
        character();
        Door1& door = doorAhead(row.ahead, row.colliderOnChild);
        if (row.crateAhead > 0) {
            SceneObject& crate = scene().createObject("Crate");
            crate.transform().setPosition({0, 0, row.crateAhead});
            crate.addComponent<BoxCollider>().size = {1, 1, 0.2f};
        }
        world.frame(0.02f);
        // Two presses, then a key held down, which presses nothing more.
        const bool held[] = {true, false, true, true};
        bool open = false;
        bool before = false;
        for (const bool down : held) {
            keyboard->keys.clear();
            if (down) keyboard->keys = {Key::E};
            world.frame(0.02f);
            if (down && !before && row.toggles) open = !open;
            before = down;
            EXPECT_EQ(door.isOpen, open) << row.what;
        }
        keyboard->keys.clear();
    }
}

TEST_F(DoorOpener, WithoutACameraPressesDoNothing) {
    Player& hands = character();
    hands.gameCamera.reset();
    Door1& door = doorAhead(2);
    world.frame(0.02f);
    press(Key::E);
    EXPECT_FALSE(door.isOpen);
}

}  // namespace
}  // namespace redline::testing
