/*
 * Measures, stretches and aims pairs of mounting objects from a single table, kStruts, whose
 * member pointers let plain loops reach the separately named fields. The start pass stores a rest
 * length for each stretched strut and whether it can be used, the frame pass divides the current
 * span by it, and the late pass turns both parts. Two index lists derived from the table at
 * compile time give the stretching and aiming orders, and the static_asserts stop the build when
 * table and counts disagree.
 */
#include "rigs/suspension_traction.h"

#include <string>

#include "platform/scene/scene_object.h"

namespace redline {
namespace {

using S = SuspensionTraction;

// Row order matters: the k-th stretched row uses the k-th rest-length field, so moving a row
// changes which field holds its length. The aiming order is separate: the W row has index 8 but
// slot 10, so R (slot 8) and T (slot 9) are turned before it.
constexpr std::array<S::Strut, S::kStrutCount> kStruts{{
    {"susScal_1A", &S::susScal_1A, "susScal_2A", &S::susScal_2A, true, 0},
    {"susScale_1B", &S::susScale_1B, "susScale_2B", &S::susScale_2B, true, 1},
    {"susScale_1C", &S::susScale_1C, "susScale_2C", &S::susScale_2C, true, 2},
    {"susScale_1D", &S::susScale_1D, "susScale_2D", &S::susScale_2D, true, 3},
    {"susScale_1F", &S::susScale_1F, "susScale_2F", &S::susScale_2F, true, 4},
    {"susScale_1G", &S::susScale_1G, "susScale_2G", &S::susScale_2G, true, 5},
    {"susScale_1E", &S::susScale_1E, "susScale_2E", &S::susScale_2E, true, 6},
    {"susScale_1Q", &S::susScale_1Q, "susScale_2Q", &S::susScale_2Q, true, 7},
    {"susScale_1W", &S::susScale_1W, "susScale_2W", &S::susScale_2W, true, 10},  // aimed after R and T
    {"susScale_1R", &S::susScale_1R, "susScale_2R", &S::susScale_2R, true, 8},
    {"susScale_1T", &S::susScale_1T, "susScale_2T", &S::susScale_2T, true, 9},
    {"susScale_1Y", &S::susScale_1Y, "susScale_2Y", &S::susScale_2Y, true, 11},
    {"susScale_1V", &S::susScale_1V, "susScale_2V", &S::susScale_2V, false, 12},
    {"susScale_1N", &S::susScale_1N, "susScale_2N", &S::susScale_2N, false, 13},
    {"susScale_1M", &S::susScale_1M, "susScale_2M", &S::susScale_2M, false, 14},
    {"susScale_1H", &S::susScale_1H, "susScale_2H", &S::susScale_2H, false, 15},
    {"sus_1A_SP", &S::sus_1A_SP, "sus_2A_SP", &S::sus_2A_SP, true, 16},
    {"sus_1B_SP", &S::sus_1B_SP, "sus_2B_SP", &S::sus_2B_SP, true, 17},
    {"sus_1C_SP", &S::sus_1C_SP, "sus_2C_SP", &S::sus_2C_SP, true, 18},
    {"sus_1D_SP", &S::sus_1D_SP, "sus_2D_SP", &S::sus_2D_SP, true, 19},
    {"sus_1E_SP", &S::sus_1E_SP, "sus_2E_SP", &S::sus_2E_SP, false, 20},
    {"sus_1F_SP", &S::sus_1F_SP, "sus_2F_SP", &S::sus_2F_SP, false, 21},
    {"sus_1G_SP", &S::sus_1G_SP, "sus_2G_SP", &S::sus_2G_SP, false, 22},
    {"sus_1Q_SP", &S::sus_1Q_SP, "sus_2Q_SP", &S::sus_2Q_SP, false, 23},
}};

// Indices into kStruts of the stretched struts, in field order.
constexpr std::array<std::size_t, S::kStretchedCount> kStretched = [] {
    std::array<std::size_t, S::kStretchedCount> found{};
    // Rows 0 to 11 and 16 to 19 are stretched, so found[12] is 16. The size check keeps surplus
    // rows from writing past the array; the count assertion then reports them.
    std::size_t next = 0;
    for (std::size_t i = 0; i < kStruts.size(); ++i)
        if (kStruts[i].stretched && next < found.size()) found[next++] = i;
    return found;
}();

// Indices into kStruts in the order of the aiming pass; kStrutCount marks a slot no strut claims.
constexpr std::array<std::size_t, S::kStrutCount> kAimOrder = [] {
    std::array<std::size_t, S::kStrutCount> order{};
    // Starting from an impossible index lets an unclaimed slot be told from one claimed by row 0.
    order.fill(S::kStrutCount);
    for (std::size_t i = 0; i < kStruts.size(); ++i)
        if (kStruts[i].aimSlot < order.size()) order[kStruts[i].aimSlot] = i;
    return order;
}();

// There are as many rows as slots, so a repeated or out-of-range slot leaves some other slot
// empty. Looking for gaps therefore catches both mistakes.
constexpr bool everyAimSlotClaimedOnce() {
    for (std::size_t strut : kAimOrder)
        if (strut == S::kStrutCount) return false;
    return true;
}
constexpr std::size_t stretchedCount() {
    std::size_t count = 0;
    for (const S::Strut& strut : kStruts) count += strut.stretched ? 1 : 0;
    return count;
}
static_assert(stretchedCount() == S::kStretchedCount, "kStretchedCount must match the table's stretched rows");
static_assert(everyAimSlotClaimedOnce(), "the aim slots must be 0 .. kStrutCount-1, each used by one strut");

// Mounts closer than this in the rest pose give no usable scale (m).
constexpr float kMinRestLength = 1e-6f;

}  // namespace

// The rest-length fields in stretching order; a friend, so the table can name private members.
struct SuspensionTractionRestLengths {
    static constexpr std::array<float S::*, S::kStretchedCount> kFields{
        &S::originalLengthleft1,  &S::originalLengthleft2,  &S::originalLengthleft3,  &S::originalLengthleft4,
        &S::originalLengthleft5,  &S::originalLengthleft6,  &S::originalLengthleft7,  &S::originalLengthleft8,
        &S::originalLengthleft9,  &S::originalLengthleft10, &S::originalLengthleft11, &S::originalLengthleft12,
        &S::originalLengthleft13, &S::originalLengthleft14, &S::originalLengthleft15, &S::originalLengthleft16};
};

std::span<const S::Strut, S::kStrutCount> SuspensionTraction::struts() { return kStruts; }

void SuspensionTraction::describe(Describe<SuspensionTraction>& d) {
    for (const Strut& strut : kStruts)
        d.field(std::string(strut.firstName), strut.first).field(std::string(strut.secondName), strut.second);
}

// The world distance at this moment becomes scale 1, so the model must still be in its rest pose.
// A missing mount gives length 0, which falls below kMinRestLength and keeps the strut out of
// stretching.
void SuspensionTraction::onStart() {
    for (std::size_t k = 0; k < kStretched.size(); ++k) {
        const Strut& strut = kStruts[kStretched[k]];
        const SceneObject* first = (this->*strut.first).get();
        const SceneObject* second = (this->*strut.second).get();
        float& rest = this->*SuspensionTractionRestLengths::kFields[k];
        rest = first && second ? distance(first->transform().position(), second->transform().position()) : 0;
        measurable_[k] = rest >= kMinRestLength;
    }
}

// Mounts are looked up again each frame, so one that has gone since the start is skipped.
void SuspensionTraction::onFrame() {
    for (std::size_t k = 0; k < kStretched.size(); ++k) {
        if (!measurable_[k]) continue;
        const Strut& strut = kStruts[kStretched[k]];
        SceneObject* first = (this->*strut.first).get();
        const SceneObject* second = (this->*strut.second).get();
        if (!first || !second) continue;
        const float span = distance(first->transform().position(), second->transform().position());
        // A rest length of 0.5 and a span of 0.6 give a z scale of 1.2. The measurable_ check
        // above rules out dividing by zero, and x and y are set back to 1 each time.
        first->transform().setLocalScale({1, 1, span / this->*SuspensionTractionRestLengths::kFields[k]});
    }
}

// Struts that cannot be stretched are still aimed, since measurable_ plays no part here. The
// assertions guarantee that each index is a real row.
void SuspensionTraction::onLateFrame() {
    for (std::size_t index : kAimOrder) {
        SceneObject* first = (this->*kStruts[index].first).get();
        SceneObject* second = (this->*kStruts[index].second).get();
        if (!first || !second) continue;
        Transform& a = first->transform();
        Transform& b = second->transform();
        // Each part passes its own up vector, so it keeps its roll as closely as the new direction
        // allows. The second call reads the position of a after a has been turned.
        a.lookAt(b.position(), a.up());
        b.lookAt(a.position(), b.up());
    }
}

}  // namespace redline
