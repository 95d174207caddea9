#pragma once
// What a frame is seen from and in what light: the camera's lens, checked, and the per-frame block of
// uniforms the shaders share. Included by this folder's .cpp files only.
#include <string>

#include "platform/math/quat.h"

namespace redline {
class Camera;
struct QualityLevel;
}  // namespace redline

namespace redline::detail {

struct CameraView {
    Vec3 position;
    Quat rotation = Quat::identity();
    float fieldOfView = 60;  // degrees, vertical
    float nearClip = 0.3f;   // m
    float farClip = 1000;    // m
};

// The camera's place and lens; a lens that cannot be drawn with (a field of view outside (0, 180)
// degrees, a near clip not above 0, a far clip not beyond the near one) is repaired, and `problem`
// says what was wrong, naming the camera's object.
CameraView viewFrom(const Camera& camera, std::string& problem);

// The uniform block "Frame" of shaders.h in std140 layout: matrices by columns, every vector padded
// to four floats.
struct FrameBlock {
    float viewProjection[16];
    float clipToSkyRay[16];
    float cameraPosition[4];
    float sunDirection[4];
    float sunColor[4];
    float zenithColor[4];
    float horizonColor[4];
    float skyAmbient[4];
    float groundAmbient[4];
    float fog[4];
};

// The far clip is the nearer of the camera's and the quality level's view distance; the fog is
// thick enough there that the cut is lost in the haze of the horizon.
FrameBlock frameBlock(const CameraView& view, float aspect, const QualityLevel& quality);

}  // namespace redline::detail
