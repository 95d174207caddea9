#include "rigs/suspension_wheel_bolide.h"

#include <array>
#include <utility>

#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"

namespace redline {
namespace {

using B = SuspensionWheelBolide;

// Each suspension part and the wheel whose position it takes, front left first.
constexpr std::array<std::pair<Ref<SceneObject> B::*, Ref<SceneObject> B::*>, 4> kFollowers{{
    {&B::suspensionFL, &B::wheelFL},
    {&B::suspensionFR, &B::wheelFR},
    {&B::suspensionBL, &B::wheelBL},
    {&B::suspensionBR, &B::wheelBR},
}};

// A look point straight above or below its steering part gives no direction to face (m²).
constexpr float kMinOffsetSquared = 1e-12f;

}  // namespace

void SuspensionWheelBolide::describe(Describe<SuspensionWheelBolide>& d) {
    d.field("wheelFL", &B::wheelFL)
        .field("wheelFR", &B::wheelFR)
        .field("wheelBL", &B::wheelBL)
        .field("wheelBR", &B::wheelBR)
        .field("wheelLook_FL", &B::wheelLook_FL)
        .field("wheelLook_FR", &B::wheelLook_FR)
        .field("susLook_FL", &B::susLook_FL)
        .field("susLook_FR", &B::susLook_FR)
        .field("suspensionFL", &B::suspensionFL)
        .field("suspensionFR", &B::suspensionFR)
        .field("suspensionBL", &B::suspensionBL)
        .field("suspensionBR", &B::suspensionBR);
}

void SuspensionWheelBolide::onLateFrame() {
    for (const auto& [partField, wheelField] : kFollowers) {
        SceneObject* part = (this->*partField).get();
        const SceneObject* wheel = (this->*wheelField).get();
        if (part && wheel) part->transform().setPosition(wheel->transform().position());
    }
    const float deltaTime = time().deltaTime();
    steer(wheelLook_FL, susLook_FL, deltaTime);
    steer(wheelLook_FR, susLook_FR, deltaTime);
}

void SuspensionWheelBolide::steer(const Ref<SceneObject>& lookPoint, const Ref<SceneObject>& part, float deltaTime) {
    if (!lookPoint || !part) return;
    Transform& turned = part->transform();
    const Vec3 a = lookPoint->transform().position();
    const Vec3 b = turned.position();
    wheelTran = {a.x - b.x, 0, a.z - b.z};
    if (wheelTran.lengthSquared() < kMinOffsetSquared) return;
    // The part faces from its look point back towards itself, horizontally.
    lastPos = Quat::lookRotation(-wheelTran, Vec3::up());
    turned.setRotation(Quat::slerp(turned.rotation(), lastPos, deltaTime * trunSpeed));
}

}  // namespace redline
