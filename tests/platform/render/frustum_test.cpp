#include <gtest/gtest.h>

#include "platform/render/detail/frustum.h"
#include "platform/render/detail/view.h"
#include "platform/render/graphics_quality.h"

namespace redline::detail {
namespace {

Bounds cube(Vec3 centre, float half) { return {centre - Vec3::one() * half, centre + Vec3::one() * half}; }

// A camera at (0, 2, 0) looking along +z with a 60° vertical lens on a 16:9 frame, drawn at a
// quality level whose view distance cuts the far clip.
TEST(Frustum, KeepsWhatTheCameraCanSeeAndRejectsWhatItCannot) {
    CameraView view;
    view.position = {0, 2, 0};
    const QualityLevel& low = GraphicsQuality::levels()[0];
    const Frustum frustum(frameBlock(view, 16.0f / 9, low).viewProjection);
    struct Case {
        const char* what;
        Bounds box;
        bool shown;
    };
    for (const Case& c : {
             Case{"a box straight ahead", cube({0, 2, 20}, 1), true},
             Case{"a box behind the camera", cube({0, 2, -20}, 1), false},
             Case{"a box far out to the right, beyond the lens", cube({200, 2, 20}, 1), false},
             Case{"a box well above the view", cube({0, 100, 20}, 1), false},
             Case{"a box past the view distance", cube({0, 2, low.viewDistance + 50}, 1), false},
             Case{"a box the camera sits inside", cube({0, 2, 0}, 1), true},
             Case{"a long wall reaching from behind into view", {{-1, 0, -50}, {1, 4, 50}}, true},
             Case{"a box just inside the right edge of the frame", cube({19, 2, 20}, 1), true},
         })
        EXPECT_EQ(frustum.mayShow(c.box), c.shown) << c.what;
}

// Turning the camera turns the frustum with it: what was behind it is now ahead.
TEST(Frustum, FollowsTheCamerasRotation) {
    CameraView view;
    view.rotation = Quat::euler({0, 180, 0});
    const Frustum frustum(frameBlock(view, 1, GraphicsQuality::levels()[GraphicsQuality::kDefaultLevel]).viewProjection);
    EXPECT_TRUE(frustum.mayShow(cube({0, 0, -20}, 1)));
    EXPECT_FALSE(frustum.mayShow(cube({0, 0, 20}, 1)));
}

}  // namespace
}  // namespace redline::detail
