// The inline rotation maths must give GLM's results to the bit: the recorded races were run on GLM's.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/quat.h"

namespace redline {
namespace {

struct Bits {
    std::uint32_t a, b, c, d;
    friend bool operator==(const Bits&, const Bits&) = default;
};

Bits bits(Quat q) { return {std::bit_cast<std::uint32_t>(q.w), std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z)}; }
Bits bits(glm::quat q) { return bits(Quat{q.w, q.x, q.y, q.z}); }
Bits bits(Vec3 v) { return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y), std::bit_cast<std::uint32_t>(v.z), 0}; }
Bits bits(glm::vec3 v) { return bits(Vec3{v.x, v.y, v.z}); }

glm::quat toGlm(Quat q) { return {q.w, q.x, q.y, q.z}; }
glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }

class Draw {
public:
    // Components of mixed sign and size, so that every rounding step of the products matters.
    float component() { return std::uniform_real_distribution<float>(-1, 1)(random_) * scale(); }
    Vec3 vector() { return {component(), component(), component()}; }
    Quat quat() { return {component(), component(), component(), component()}; }
    // Rotations as the bodies have them: unit length, from normalising a random draw.
    Quat rotation() { return quat().normalized(); }
    float degrees() { return std::uniform_real_distribution<float>(-720, 720)(random_); }

private:
    float scale() {
        static constexpr float kScales[] = {1, 1, 1e-3f, 30, 1e4f};
        return kScales[std::uniform_int_distribution<int>(0, 4)(random_)];
    }
    std::mt19937 random_{20261224};
};

constexpr int kDraws = 20000;

TEST(QuatAgainstGlm, ProductsAreGlmsToTheBit) {
    Draw draw;
    for (int i = 0; i < kDraws; ++i) {
        const bool unit = i % 2 == 0;
        const Quat p = unit ? draw.rotation() : draw.quat();
        const Quat q = unit ? draw.rotation() : draw.quat();
        const Vec3 v = draw.vector();
        ASSERT_EQ(bits(p * q), bits(toGlm(p) * toGlm(q))) << "draw " << i;
        ASSERT_EQ(bits(p * v), bits(toGlm(p) * toGlm(v))) << "draw " << i;
    }
}

TEST(QuatAgainstGlm, AngleAxisIsGlmsToTheBit) {
    Draw draw;
    for (int i = 0; i < kDraws; ++i) {
        const float degrees = draw.degrees();
        const Vec3 axis = i % 3 == 0 ? Vec3::up() : draw.vector();
        const glm::quat expected = glm::angleAxis(degrees * kDegToRad, toGlm(axis.normalized()));
        ASSERT_EQ(bits(Quat::angleAxis(degrees, axis)), bits(expected)) << "draw " << i;
    }
    // No axis to turn about: no turn.
    EXPECT_EQ(Quat::angleAxis(90, Vec3::zero()), Quat::identity());
}

}  // namespace
}  // namespace redline
