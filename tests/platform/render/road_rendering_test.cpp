#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/spline_road.h"
#include "tests/platform/render/render_fixture.h"

namespace redline::testing {
namespace {

struct RoadColours {
    int kerbRed = 0;
    int kerbWhite = 0;
    int asphalt = 0;
    int verge = 0;
};

RoadColours countRoadColours(const RgbaImage& image) {
    RoadColours seen;
    for (const Rgba8 p : image.pixels) {
        const int lowest = std::min({p.r, p.g, p.b});
        const int highest = std::max({p.r, p.g, p.b});
        if (redDominant(p)) ++seen.kerbRed;
        else if (lowest > 190) ++seen.kerbWhite;
        else if (highest - lowest < 25 && highest > 50 && highest < 140) ++seen.asphalt;
        else if (p.g > p.r + 20 && p.g > p.b + 20) ++seen.verge;
    }
    return seen;
}

class RoadRendering : public RenderFixture {
protected:
    // A ring of 40 m radius about the origin, seen from 18 m straight above its point on +x, where
    // it runs up the screen: verge, kerb, asphalt, kerb, verge from left to right.
    SplineRoad& addRing() {
        addCamera({40, 18, 0}, {90, 0, 0});
        auto road = makeComponent<SplineRoad>();
        auto& ring = static_cast<SplineRoad&>(*road).controlPoints;
        for (int i = 0; i < 16; ++i) {
            const float a = 2 * 3.14159265f * static_cast<float>(i) / 16;
            ring.push_back({40 * std::cos(a), 0, 40 * std::sin(a)});
        }
        // Built as it joins the running scene.
        return static_cast<SplineRoad&>(scene().createObject("Road").addComponent(std::move(road)));
    }
};

TEST_F(RoadRendering, TheRoadShowsItsKerbsAsphaltVergesAndCentreLine) {
    addRing();
    const RgbaImage image = draw();
    const RoadColours seen = countRoadColours(image);
    EXPECT_GT(seen.kerbRed, 100);
    EXPECT_GT(seen.kerbWhite, 100);
    EXPECT_GT(seen.asphalt, 3000);
    EXPECT_GT(seen.verge, 1000);
    // The dashes of the centre line run up the middle of the asphalt, brighter than it.
    int brightest = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = kWidth / 2 - 2; x <= kWidth / 2 + 2; ++x)
            brightest = std::max(brightest, brightness(image.at(x, y)));
    EXPECT_GT(brightest, 500);
}

TEST_F(RoadRendering, TheMaterialTintsTheRoadAndARebuiltRoadIsDrawnAfresh) {
    SplineRoad& road = addRing();
    ASSERT_GT(countRoadColours(draw()).kerbRed, 100);

    Material& tint = road.object().addComponent<Material>();
    tint.color = {0.2f, 1, 0.2f, 1};
    EXPECT_EQ(countRoadColours(draw()).kerbRed, 0);

    tint.color = {1, 1, 1, 1};
    road.kerbWidth = 0;
    road.build();
    const RoadColours rebuilt = countRoadColours(draw());
    EXPECT_EQ(rebuilt.kerbRed, 0);
    EXPECT_GT(rebuilt.asphalt, 3000);
}

}  // namespace
}  // namespace redline::testing
