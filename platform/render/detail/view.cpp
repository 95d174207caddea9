#include "platform/render/detail/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/graphics_quality.h"
#include "platform/scene/scene_object.h"

namespace redline::detail {
namespace {

// The light of a sunny afternoon, as display colours; the shaders light in linear values.
constexpr Color kZenith{0.24f, 0.47f, 0.84f};
constexpr Color kHorizon{0.73f, 0.82f, 0.91f};
constexpr Color kSun{1.0f, 0.93f, 0.8f};
constexpr float kSunIntensity = 2.0f;
constexpr Color kSkyAmbient{0.56f, 0.66f, 0.82f};
constexpr Color kGroundAmbient{0.36f, 0.33f, 0.26f};
constexpr float kAmbientIntensity = 0.85f;
// Towards the sun: 38 degrees up, over the left shoulder of a camera looking along +z.
constexpr Vec3 kTowardsSun{-0.42f, 0.62f, -0.66f};
// The share of the scene's colour the fog has replaced at the view distance.
constexpr float kFogAtViewDistance = 0.98f;

constexpr float kSmallestNearClip = 0.01f;  // m
constexpr float kFallbackDepthRange = 1000;  // m beyond the near clip, for a far clip before it

void put(float (&into)[4], Vec3 v, float w = 0) {
    into[0] = v.x;
    into[1] = v.y;
    into[2] = v.z;
    into[3] = w;
}

void putLinear(float (&into)[4], Color display, float intensity = 1) {
    const auto linear = [intensity](float channel) { return std::pow(channel, 2.2f) * intensity; };
    put(into, {linear(display.r), linear(display.g), linear(display.b)});
}

void put(float (&into)[16], const glm::mat4& matrix) { std::memcpy(into, glm::value_ptr(matrix), sizeof(into)); }

glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

CameraView viewFrom(const Camera& camera, std::string& problem) {
    CameraView view;
    view.position = camera.transform().position();
    view.rotation = camera.transform().rotation();
    view.fieldOfView = camera.fieldOfView;
    view.nearClip = camera.nearClip;
    view.farClip = camera.farClip;
    std::string wrong;
    if (!(camera.fieldOfView > 0 && camera.fieldOfView < 180)) {
        wrong += " fieldOfView " + std::to_string(camera.fieldOfView) + " is not between 0 and 180 degrees;";
        view.fieldOfView = std::isfinite(camera.fieldOfView) ? std::clamp(camera.fieldOfView, 1.0f, 179.0f) : 60.0f;
    }
    if (!(camera.nearClip > 0 && std::isfinite(camera.nearClip))) {
        wrong += " nearClip " + std::to_string(camera.nearClip) + " is not above 0;";
        view.nearClip = kSmallestNearClip;
    }
    if (!(camera.farClip > view.nearClip)) {
        wrong += " farClip " + std::to_string(camera.farClip) + " is not beyond the near clip;";
        view.farClip = view.nearClip + kFallbackDepthRange;
    }
    if (!wrong.empty()) {
        wrong.pop_back();
        problem = "camera '" + camera.object().path() + "':" + wrong + "; drawing with a repaired lens";
    }
    return view;
}

FrameBlock frameBlock(const CameraView& view, float aspect, const QualityLevel& quality) {
    const float farClip = std::max(std::min(view.farClip, quality.viewDistance), view.nearClip * 2);
    const glm::quat rotation(view.rotation.w, view.rotation.x, view.rotation.y, view.rotation.z);
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    // The world is left-handed (x right, y up, z forward), and so are the camera's matrices.
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(view.fieldOfView), aspect, view.nearClip, farClip);
    const glm::mat4 turn = glm::lookAtLH(glm::vec3(0), forward, up);
    const glm::mat4 look = glm::translate(turn, -toGlm(view.position));

    FrameBlock block{};
    put(block.viewProjection, projection * look);
    put(block.clipToSkyRay, glm::inverse(projection * turn));
    put(block.cameraPosition, view.position, 1);
    put(block.sunDirection, kTowardsSun.normalized());
    putLinear(block.sunColor, kSun, kSunIntensity);
    putLinear(block.zenithColor, kZenith);
    putLinear(block.horizonColor, kHorizon);
    putLinear(block.skyAmbient, kSkyAmbient, kAmbientIntensity);
    putLinear(block.groundAmbient, kGroundAmbient, kAmbientIntensity);
    // 1 − exp(−(d·density)²) reaches kFogAtViewDistance at the view distance.
    block.fog[0] = std::sqrt(-std::log(1 - kFogAtViewDistance)) / quality.viewDistance;
    return block;
}

}  // namespace redline::detail
