#include "tools/content/characters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace redline::content {
namespace {

// The body: feet at the object's origin, facing +z as everything does.
constexpr float kCapsuleRadius = 0.35f;   // m: the motor's shape, wide enough to hold the camera
constexpr float kEyeBelowTop = 0.15f;     // m from the top of the head down to the eye camera
constexpr float kEyeForward = 0.25f;      // m ahead of the head's centre, so the head is not seen from inside
constexpr float kInteractDistance = 3;    // m a door may stand from the eye and still be opened
// The motor: a brisk walk and a quarter turn a second, so timed key presses turn by known angles.
constexpr float kWalkSpeed = 3;           // m/s
constexpr float kTurnSpeed = 90;          // degrees/s
constexpr float kStepHeight = 0.35f;      // m: a kerb, not a wall
constexpr float kGravity = 9.81f;         // m/s²
constexpr float kMaxSlope = 45;           // degrees

Json vec(float x, float y, float z) { return Json::array({x, y, z}); }

const char* const kNames[] = {"Ada", "Bo", "Cy", "Dee", "Eli", "Fay", "Gus", "Hana", "Ivo",
                              "Jo", "Kit", "Lu", "Max", "Noa", "Oz", "Pia", "Rex"};
constexpr int kCount = static_cast<int>(std::size(kNames));
static_assert(kCount == 17, "the picker has seventeen buttons");

// Hue h (0..1) at full saturation, toned down to a fabric colour.
std::array<float, 3> fabric(float h, float value) {
    const auto channel = [&](float offset) {
        const float k = std::fmod(offset + h * 6, 6.0f);
        return value * (1 - 0.65f * std::max(0.0f, std::min({k, 4 - k, 1.0f})));
    };
    return {channel(5), channel(3), channel(1)};
}

}  // namespace

const std::vector<CharacterRow>& characterLineUp() {
    static const std::vector<CharacterRow> all = [] {
        // Seventeen shirts round the colour wheel, trousers from three cloths, four skin tones and
        // three heights, so neighbouring buttons place characters that look different.
        const std::array<float, 3> trousers[] = {{0.15f, 0.18f, 0.3f}, {0.25f, 0.22f, 0.18f}, {0.12f, 0.12f, 0.12f}};
        const std::array<float, 3> skins[] = {{0.96f, 0.8f, 0.66f}, {0.82f, 0.62f, 0.45f}, {0.6f, 0.42f, 0.3f}, {0.38f, 0.26f, 0.18f}};
        const float heights[] = {1.7f, 1.8f, 1.62f};
        std::vector<CharacterRow> rows;
        for (int i = 0; i < kCount; ++i) {
            const auto n = static_cast<std::size_t>(i);
            char file[8];
            std::snprintf(file, sizeof file, "c%02d", i + 1);
            rows.push_back({file, kNames[i], fabric(static_cast<float>(i) / kCount, 0.9f), trousers[n % 3], skins[n % 4], heights[n % 3]});
        }
        return rows;
    }();
    return all;
}

Json characterObject(const CharacterRow& c) {
    const float legs = c.height * 0.47f;
    const float torso = c.height * 0.33f;
    const float head = c.height - legs - torso;
    const float eye = c.height - kEyeBelowTop;
    Json root{{"name", c.name}, {"tag", "Player"}};
    root["components"] = Json::array({
        {{"type", "capsuleCollider"}, {"radius", kCapsuleRadius}, {"height", c.height}, {"center", vec(0, c.height * 0.5f, 0)}},
        // Kinematic, so the exit and the car's door zone hear it while the motor moves it.
        {{"type", "rigidBody"}, {"mass", 70}, {"isKinematic", true}, {"useGravity", false}},
        {{"type", "characterMotor"}, {"walkSpeed", kWalkSpeed}, {"turnSpeed", kTurnSpeed}, {"stepHeight", kStepHeight},
         {"gravity", kGravity}, {"maxSlope", kMaxSlope}},
        {{"type", "Player"}, {"interactDistance", kInteractDistance}, {"gameCamera", "./Camera"}},
    });
    Json camera = part("Camera", vec(0, eye, kEyeForward), Json::array({{{"type", "camera"}, {"fieldOfView", 65}, {"nearClip", 0.05f}}}));
    root["children"] = Json::array({
        part("legs", vec(0, legs * 0.5f, 0), Json::array({meshShape("box", vec(0.42f, legs, 0.26f)), material(c.trousers[0], c.trousers[1], c.trousers[2], 0.2f)})),
        part("torso", vec(0, legs + torso * 0.5f, 0), Json::array({meshShape("box", vec(0.54f, torso, 0.32f)), material(c.shirt[0], c.shirt[1], c.shirt[2], 0.3f)})),
        part("head", vec(0, legs + torso + head * 0.5f, 0), Json::array({meshShape("sphere", vec(head, head, head)), material(c.skin[0], c.skin[1], c.skin[2], 0.4f)})),
        // A cap's peak shows which way the character faces.
        part("cap", vec(0, c.height - 0.04f, 0.12f), Json::array({meshShape("box", vec(0.26f, 0.05f, 0.2f)), material(c.shirt[0] * 0.6f, c.shirt[1] * 0.6f, c.shirt[2] * 0.6f, 0.3f)})),
        camera,
    });
    return root;
}

}  // namespace redline::content
