#pragma once
// A visual linkage rig for a vehicle model with exposed suspension. Each strut is a pair of objects,
// one at each mounting point, carried along by whatever moves the body and the wheels. Every frame
// the first part of 16 struts is stretched along its forward axis to span the gap between the
// mounts; after all frame updates both parts of all 24 struts are turned to face each other.
// Each part is modelled along its local forward (z) axis, its length at scale 1 being the distance
// between its mounts in the rest pose.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/scene/behaviour.h"
#include "platform/scene/describe.h"

namespace redline {

class SuspensionTraction : public Behaviour {
public:
    // The mounting objects; digit 1 names the first part of a strut, digit 2 the second.
    Ref<SceneObject> susScal_1A, susScal_2A, susScale_1B, susScale_2B, susScale_1C, susScale_2C, susScale_1D,
        susScale_2D, susScale_1F, susScale_2F, susScale_1G, susScale_2G, susScale_1E, susScale_2E, susScale_1Q,
        susScale_2Q, susScale_1W, susScale_2W, susScale_1R, susScale_2R, susScale_1T, susScale_2T, susScale_1Y,
        susScale_2Y, susScale_1V, susScale_2V, susScale_1N, susScale_2N, susScale_1M, susScale_2M, susScale_1H,
        susScale_2H, sus_1A_SP, sus_2A_SP, sus_1B_SP, sus_2B_SP, sus_1C_SP, sus_2C_SP, sus_1D_SP, sus_2D_SP,
        sus_1E_SP, sus_2E_SP, sus_1F_SP, sus_2F_SP, sus_1G_SP, sus_2G_SP, sus_1Q_SP, sus_2Q_SP;

    using Mount = Ref<SceneObject> SuspensionTraction::*;
    struct Strut {
        std::string_view firstName;
        Mount first;
        std::string_view secondName;
        Mount second;
        bool stretched;       // has a rest length and is scaled every frame
        std::size_t aimSlot;  // place in the aiming pass, from 0
    };
    static constexpr std::size_t kStrutCount = 24;
    static constexpr std::size_t kStretchedCount = 16;

    // The struts in field order, which is also the order of the measuring and stretching passes.
    static std::span<const Strut, kStrutCount> struts();

    static void describe(Describe<SuspensionTraction>& d);

    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;

private:
    friend struct SuspensionTractionRestLengths;

    // Rest lengths of the stretched struts in stretching order, in world units.
    float originalLengthleft1 = 0, originalLengthleft2 = 0, originalLengthleft3 = 0, originalLengthleft4 = 0,
          originalLengthleft5 = 0, originalLengthleft6 = 0, originalLengthleft7 = 0, originalLengthleft8 = 0,
          originalLengthleft9 = 0, originalLengthleft10 = 0, originalLengthleft11 = 0, originalLengthleft12 = 0,
          originalLengthleft13 = 0, originalLengthleft14 = 0, originalLengthleft15 = 0, originalLengthleft16 = 0;
    // A stretched strut whose mounts were missing or together at measuring has no scale to give.
    std::array<bool, kStretchedCount> measurable_{};
};

}  // namespace redline
