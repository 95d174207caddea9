// The strut rig: stretched first parts span their mounts, both parts of every strut face each
// other, and a strut it cannot measure or whose mount is missing is left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "rigs/suspension_traction.h"
#include "tests/rigs/rigs_fixture.h"

namespace redline::testing {
namespace {

using Strut = SuspensionTraction::Strut;

constexpr Vec3 kUntouchedScale{3, 3, 3};

class StrutRig : public RigsFixture {
protected:
    struct Rig {
        SuspensionTraction* rig = nullptr;
        std::vector<SceneObject*> firsts, seconds;  // in field order
    };

    // Every strut set, each a little apart from the others and pointing its own way, every part at
    // a scale the rig must either reset to (1, 1, z) or leave alone.
    Rig build(float height = 0) {
        Rig made;
        SceneObject& holder = scene().createObject("Vehicle");
        made.rig = &add<SuspensionTraction>(holder, "SuspensionTraction");
        const auto struts = SuspensionTraction::struts();
        for (std::size_t i = 0; i < struts.size(); ++i) {
            const Vec3 mount{3.0f * static_cast<float>(i), height, 0};
            const Vec3 span{0.2f * static_cast<float>(i % 4), 0.5f, 1.0f + 0.1f * static_cast<float>(i)};
            SceneObject& first = placed(std::string(struts[i].firstName).c_str(), mount);
            SceneObject& second = placed(std::string(struts[i].secondName).c_str(), mount + span);
            first.transform().setLocalScale(kUntouchedScale);
            second.transform().setLocalScale(kUntouchedScale);
            made.rig->*struts[i].first = &first;
            made.rig->*struts[i].second = &second;
            made.firsts.push_back(&first);
            made.seconds.push_back(&second);
        }
        return made;
    }
    static std::size_t strutNamed(std::string_view firstName) {
        const auto struts = SuspensionTraction::struts();
        for (std::size_t i = 0; i < struts.size(); ++i)
            if (struts[i].firstName == firstName) return i;
        ADD_FAILURE() << "no strut " << firstName;
        return 0;
    }
    // Moves every second mount but `skip`'s along its strut so the span becomes `ratio` times what it was.
    static void pull(const Rig& rig, float ratio, std::size_t skip = SuspensionTraction::kStrutCount) {
        for (std::size_t i = 0; i < rig.firsts.size(); ++i) {
            if (i == skip) continue;
            const Vec3 a = rig.firsts[i]->transform().position();
            const Vec3 b = rig.seconds[i]->transform().position();
            rig.seconds[i]->transform().setPosition(a + (b - a) * ratio);
        }
    }
    static void expectFacing(const SceneObject& from, const SceneObject& to, const std::string& what) {
        const Vec3 towards = (to.transform().position() - from.transform().position()).normalized();
        expectNear(from.transform().forward(), towards, what.c_str());
    }
};

TEST_F(StrutRig, HasTheFortyEightMountFieldsWithStretchedAndAimedOnlyStrutsAsNamed) {
    const auto& fields = world.components().find("SuspensionTraction")->fields();
    ASSERT_EQ(fields.size(), 48u);
    EXPECT_EQ(fields.front().name, "susScal_1A");
    EXPECT_EQ(fields[2].name, "susScale_1B");
    EXPECT_EQ(fields.back().name, "sus_2Q_SP");
    std::string stretched;
    for (const Strut& strut : SuspensionTraction::struts())
        if (strut.stretched) stretched += std::string(strut.firstName) + " ";
    EXPECT_EQ(stretched,
              "susScal_1A susScale_1B susScale_1C susScale_1D susScale_1F susScale_1G susScale_1E susScale_1Q "
              "susScale_1W susScale_1R susScale_1T susScale_1Y sus_1A_SP sus_1B_SP sus_1C_SP sus_1D_SP ");
}

TEST_F(StrutRig, StretchedFirstPartsScaleBySpanOverRestAndNoOtherPartIsScaled) {
    const float ratios[] = {
        2,    // pulled to twice the rest span
        0.5f, // pressed to half
        1,    // at rest: only the x and y scale are reset
    };
    float height = 0;
    for (float ratio : ratios) {
        const Rig rig = build(height += 10);
        world.frame();  // measures at rest
        pull(rig, ratio);
        world.frame();
        const auto struts = SuspensionTraction::struts();
        for (std::size_t i = 0; i < struts.size(); ++i) {
            const std::string what = std::string(struts[i].firstName) + " at " + std::to_string(ratio);
            expectNear(rig.firsts[i]->transform().localScale(), struts[i].stretched ? Vec3{1, 1, ratio} : kUntouchedScale,
                       what.c_str());
            expectNear(rig.seconds[i]->transform().localScale(), kUntouchedScale, what.c_str());
        }
    }
}

TEST_F(StrutRig, EveryStrutsPartsFaceEachOtherKeepingTheirOwnUpAsTheHint) {
    const Rig rig = build();
    // Rolled a quarter turn, the first parts must stay rolled while they turn to face.
    for (SceneObject* first : rig.firsts) first->transform().setRotation(Quat::euler(0, 0, 90));
    world.frame();
    pull(rig, 1.5f);
    world.frame();
    const auto struts = SuspensionTraction::struts();
    for (std::size_t i = 0; i < struts.size(); ++i) {
        expectFacing(*rig.firsts[i], *rig.seconds[i], std::string(struts[i].firstName));
        expectFacing(*rig.seconds[i], *rig.firsts[i], std::string(struts[i].secondName));
        EXPECT_LT(std::fabs(rig.firsts[i]->transform().up().y), 0.5f) << struts[i].firstName << " lost its roll";
    }
}

TEST_F(StrutRig, AStrutWithAMissingMountOrNoRestSpanIsLeftAloneAndTheOthersStillWork) {
    enum class Fault { FirstUnset, SecondUnset, SecondDestroyedLater, MountsTogetherAtRest };
    struct Row {
        const char* strut;
        Fault fault;
        bool aimedAfter;  // whether the surviving parts are still turned to face
    };
    const Row rows[] = {
        {"susScale_1C", Fault::SecondUnset, false},          // stretched
        {"susScale_1V", Fault::FirstUnset, false},           // aimed only
        {"sus_1B_SP", Fault::SecondDestroyedLater, false},   // stretched, measured, then gone
        {"susScale_1B", Fault::MountsTogetherAtRest, true},  // no scale to give, but can still be aimed
    };
    float height = 0;
    for (const Row& row : rows) {
        const Rig rig = build(height += 10);
        const std::size_t broken = strutNamed(row.strut);
        const Strut& strut = SuspensionTraction::struts()[broken];
        SceneObject& first = *rig.firsts[broken];
        SceneObject& second = *rig.seconds[broken];
        if (row.fault == Fault::FirstUnset) rig.rig->*strut.first = nullptr;
        if (row.fault == Fault::SecondUnset) rig.rig->*strut.second = nullptr;
        if (row.fault == Fault::MountsTogetherAtRest) second.transform().setPosition(first.transform().position());
        const Quat firstRest = first.transform().rotation();
        const Quat secondRest = second.transform().rotation();
        world.frame();
        if (row.fault == Fault::SecondDestroyedLater) {
            scene().destroy(second);
            world.frame();  // gone at the end of this frame
            first.transform().setLocalScale(kUntouchedScale);
        }
        pull(rig, 2, broken);
        if (row.fault == Fault::MountsTogetherAtRest) second.transform().setPosition(first.transform().position() + Vec3{0, 0, 1});
        world.frame();

        expectNear(first.transform().localScale(), kUntouchedScale, row.strut);
        if (row.aimedAfter) {
            expectFacing(first, second, row.strut);
        } else if (row.fault != Fault::SecondDestroyedLater) {
            EXPECT_LT(Quat::angle(first.transform().rotation(), firstRest), 1e-3f) << row.strut;
            EXPECT_LT(Quat::angle(second.transform().rotation(), secondRest), 1e-3f) << row.strut;
        }
        for (std::size_t i = 0; i < rig.firsts.size(); ++i) {
            if (i == broken) continue;
            const Strut& other = SuspensionTraction::struts()[i];
            expectNear(rig.firsts[i]->transform().localScale(), other.stretched ? Vec3{1, 1, 2} : kUntouchedScale,
                       other.firstName.data());
            expectFacing(*rig.firsts[i], *rig.seconds[i], std::string(other.firstName));
        }
    }
}

}  // namespace
}  // namespace redline::testing
