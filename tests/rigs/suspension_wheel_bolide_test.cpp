// The bolide rig: suspension parts take the wheels' positions only, and the front steering parts
// turn about the vertical towards facing away from their look points, by 20 × dt of the way.
#include <gtest/gtest.h>

#include <string>

#include "rigs/suspension_wheel_bolide.h"
#include "tests/rigs/rigs_fixture.h"

namespace redline::testing {
namespace {

class BolideRig : public RigsFixture {
protected:
    struct Parts {
        SuspensionWheelBolide* rig = nullptr;
        SceneObject *wheelFL, *wheelFR, *wheelBL, *wheelBR;
        SceneObject *lookFL, *lookFR, *steerFL, *steerFR;
        SceneObject *suspensionFL, *suspensionFR, *suspensionBL, *suspensionBR;
    };

    // A bolide whose look points sit `lookOffset` from their steering parts (plus a height the rig
    // must ignore) and whose steering parts start at `steerStart`.
    Parts build(Vec3 lookOffset, Quat steerStart, float x = 0) {
        Parts p;
        SceneObject& car = placed("Bolide", {x, 0, 0});
        p.rig = &add<SuspensionWheelBolide>(car, "SuspensionWheelBolide");
        p.wheelFL = &placed("WheelFL", {x - 1, 0.3f, 1.5f});
        p.wheelFR = &placed("WheelFR", {x + 1, 0.3f, 1.5f});
        p.wheelBL = &placed("WheelBL", {x - 1, 0.3f, -1.5f});
        p.wheelBR = &placed("WheelBR", {x + 1, 0.3f, -1.5f});
        p.steerFL = &placed("SteerFL", {x - 0.7f, 0.3f, 1.5f});
        p.steerFR = &placed("SteerFR", {x + 0.7f, 0.3f, 1.5f});
        p.lookFL = &placed("LookFL", p.steerFL->transform().position() + lookOffset + Vec3{0, 0.4f, 0});
        p.lookFR = &placed("LookFR", p.steerFR->transform().position() + lookOffset + Vec3{0, -0.4f, 0});
        p.suspensionFL = &placed("SuspensionFL", {x - 0.5f, 0.5f, 1.2f});
        p.suspensionFR = &placed("SuspensionFR", {x + 0.5f, 0.5f, 1.2f});
        p.suspensionBL = &placed("SuspensionBL", {x - 0.5f, 0.5f, -1.2f});
        p.suspensionBR = &placed("SuspensionBR", {x + 0.5f, 0.5f, -1.2f});
        for (SceneObject* steer : {p.steerFL, p.steerFR}) steer->transform().setRotation(steerStart);
        SuspensionWheelBolide& r = *p.rig;
        r.wheelFL = p.wheelFL, r.wheelFR = p.wheelFR, r.wheelBL = p.wheelBL, r.wheelBR = p.wheelBR;
        r.wheelLook_FL = p.lookFL, r.wheelLook_FR = p.lookFR, r.susLook_FL = p.steerFL, r.susLook_FR = p.steerFR;
        r.suspensionFL = p.suspensionFL, r.suspensionFR = p.suspensionFR;
        r.suspensionBL = p.suspensionBL, r.suspensionBR = p.suspensionBR;
        return p;
    }
};

TEST_F(BolideRig, SteeringPartsTurnATwentiethPerSecondTowardsFacingAwayFromTheirLookPoints) {
    const Quat startYaw30 = Quat::euler(0, 30, 0);
    struct Row {
        Vec3 offset;       // look point from steering part
        Quat start;
        float dt;          // s
        Quat target;       // unused when the offset has no horizontal direction
        float remaining;   // fraction of the start's angle to the target left after one frame
    };
    const Row rows[] = {
        {{0, 0, 1}, startYaw30, 1.0f / 60, Quat::euler(0, 180, 0), 2.0f / 3},  // straight ahead: face −z
        {{0, 0, 1}, startYaw30, 0.05f, Quat::euler(0, 180, 0), 0},             // from 0.05 s on it snaps
        {{1, 0, 0}, startYaw30, 1.0f / 60, Quat::euler(0, 270, 0), 2.0f / 3},  // to the right: face −x
        {{1, 0, 0}, startYaw30, 0.05f, Quat::euler(0, 270, 0), 0},
        {{0, 0, 1}, Quat::euler(0, 180, 0), 1.0f / 60, Quat::euler(0, 180, 0), 0},  // at the target, stays
        {{0, 0, 0}, startYaw30, 1.0f / 60, startYaw30, 0},  // straight above: keeps its rotation
        {{0, 0, 0}, startYaw30, 0.05f, startYaw30, 0},
    };
    float x = 0;
    for (const Row& row : rows) {
        const Parts p = build(row.offset, row.start, x += 10);
        const float before = Quat::angle(row.start, row.target);
        world.frame(row.dt);
        for (const SceneObject* steer : {p.steerFL, p.steerFR})
            EXPECT_NEAR(Quat::angle(steer->transform().rotation(), row.target), before * row.remaining, 0.05f)
                << steer->name() << " offset " << row.offset.x << "," << row.offset.z << " dt " << row.dt;
    }
}

TEST_F(BolideRig, SuspensionPartsTakeTheirWheelsPositionsAndKeepTheirRotation) {
    const Parts p = build({0, 0, 1}, Quat::identity());
    const Quat tilt = Quat::euler(10, 20, 30);
    for (SceneObject* part : {p.suspensionFL, p.suspensionFR, p.suspensionBL, p.suspensionBR}) part->transform().setRotation(tilt);
    world.frame();
    for (SceneObject* wheel : {p.wheelFL, p.wheelFR, p.wheelBL, p.wheelBR})
        wheel->transform().setPosition(wheel->transform().position() + Vec3{0.1f, -0.2f, 0.3f});
    world.frame();
    const std::pair<SceneObject*, SceneObject*> followers[] = {
        {p.suspensionFL, p.wheelFL}, {p.suspensionFR, p.wheelFR}, {p.suspensionBL, p.wheelBL}, {p.suspensionBR, p.wheelBR}};
    for (const auto& [part, wheel] : followers) {
        expectNear(part->transform().position(), wheel->transform().position(), part->name().c_str());
        EXPECT_LT(Quat::angle(part->transform().rotation(), tilt), 1e-3f) << part->name();
    }
}

TEST_F(BolideRig, UnsetReferencesLeaveOnlyTheirOwnStepUndone) {
    add<SuspensionWheelBolide>(placed("Bare", {}), "SuspensionWheelBolide");  // nothing set at all
    const Parts p = build({1, 0, 0}, Quat::identity());
    p.rig->wheelBR = nullptr;
    p.rig->wheelLook_FR = nullptr;
    const Vec3 partBR = p.suspensionBR->transform().position();
    world.frame(0.05f);
    expectNear(p.suspensionBL->transform().position(), p.wheelBL->transform().position(), "back left follows");
    expectNear(p.suspensionBR->transform().position(), partBR, "back right has no wheel");
    EXPECT_LT(Quat::angle(p.steerFL->transform().rotation(), Quat::euler(0, 270, 0)), 0.05f);
    EXPECT_LT(Quat::angle(p.steerFR->transform().rotation(), Quat::identity()), 1e-3f);
}

}  // namespace
}  // namespace redline::testing
