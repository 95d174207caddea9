/*
 * Turns a dial's scale into points on screen. A value becomes an angle by linear interpolation,
 * the angle a unit direction, and the direction a point at some fraction of the radius. Marks,
 * numbers and red band all go through this one path, so they agree with each other at any value.
 */
#include "platform/ui/dial_face.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/widgets.h"

namespace redline {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180;
constexpr int kMostMarks = 400;           // beyond this a face is a smudge, not a scale
constexpr int kMostMinorMarks = 9;        // between two numbered marks
// Radii as fractions of the face's.
constexpr float kMarkOuter = 0.94f;
constexpr float kNumberedMarkInner = 0.78f;
constexpr float kMinorMarkInner = 0.86f;
constexpr float kNumberRadius = 0.64f;
constexpr float kRedBandRadius = 0.97f;
constexpr float kRedBandWidth = 0.06f;
constexpr float kRedBandStepDegrees = 3;  // between the points of the band's polyline

}  // namespace

float dialAngle(const Dial& dial, float value) {
    const float range = dial.maxValue - dial.minValue;
    // Written as a negation so that a NaN range also ends here, as a zero one does, before the
    // division. With a scale of 0 to 8000 from 120 to -120 degrees, 2000 gives 120 + 0.25 * -240 =
    // 60.
    if (!(std::abs(range) > 0)) return dial.startAngle;
    return dial.startAngle + (value - dial.minValue) / range * (dial.endAngle - dial.startAngle);
}

Vec2 pointingAt(float degrees) {
    const float radians = degrees * kDegreesToRadians;
    // 0 degrees gives (0, 1), straight up; 90 gives (-1, 0), to the left.
    return {-std::sin(radians), std::cos(radians)};
}

DialFace dialFace(const Dial& dial, const Rect& rect) {
    DialFace face;
    face.centre = {rect.x + rect.width / 2, rect.y + rect.height / 2};
    face.radius = std::max(0.0f, std::min(rect.width, rect.height) / 2);
    const auto at = [&](float value, float fraction) { return face.centre + pointingAt(dialAngle(dial, value)) * (face.radius * fraction); };

    const float range = dial.maxValue - dial.minValue;
    const bool red = std::isfinite(dial.redFrom) && dial.redFrom < dial.maxValue;
    const int minor = std::clamp(dial.minorMarks, 0, kMostMinorMarks);
    // With majorStep 1000 and 4 minor marks the step is 200, and every fifth mark is numbered.
    const float step = dial.majorStep / static_cast<float>(minor + 1);
    const float count = range / step;
    // Count is checked while still a float, since converting an infinite or huge one to int is
    // undefined.
    if (dial.majorStep > 0 && range > 0 && std::isfinite(count) && count <= kMostMarks) {
        // The small allowance keeps the last mark when rounding leaves count at, say, 7.9999.
        const int marks = static_cast<int>(std::floor(count + 1e-3f));
        for (int k = 0; k <= marks; ++k) {
            const float value = dial.minValue + static_cast<float>(k) * step;
            const bool numbered = k % (minor + 1) == 0;
            const bool inRed = red && value >= dial.redFrom;
            face.marks.push_back({value, at(value, numbered ? kNumberedMarkInner : kMinorMarkInner), at(value, kMarkOuter), numbered, inRed});
            if (numbered)
                face.numbers.push_back({std::to_string(std::lround(value * dial.numberScale)), at(value, kNumberRadius), inRed});
        }
    }
    if (red && range > 0) {
        const float from = std::max(dial.redFrom, dial.minValue);
        const float sweep = std::abs(dialAngle(dial, dial.maxValue) - dialAngle(dial, from));
        // A 40 degree sweep gives 14 pieces and so 15 points; at least one piece keeps the
        // division below valid.
        const int pieces = std::clamp(static_cast<int>(std::ceil(sweep / kRedBandStepDegrees)), 1, kMostMarks);
        for (int i = 0; i <= pieces; ++i)
            face.redBand.push_back(at(from + (dial.maxValue - from) * static_cast<float>(i) / static_cast<float>(pieces), kRedBandRadius));
        face.redBandWidth = face.radius * kRedBandWidth;
    }
    return face;
}

}  // namespace redline
