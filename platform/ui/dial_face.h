#pragma once
// What a dial's face shows, in screen pixels (origin bottom-left, y up): the marks, the numbers and
// the red band, each at the angle a needle turned to its value points. The renderer draws exactly
// this, and tests can check the angles without a screen.
#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/ui/layout.h"

namespace redline {

class Dial;

// Degrees counter-clockwise from straight up at which `value` stands on the dial; values outside
// the scale continue past its ends, as an unclamped needle does.
float dialAngle(const Dial& dial, float value);
// The unit direction on screen (y up) of a widget standing on its pivot, turned `degrees` about z.
Vec2 pointingAt(float degrees);

struct DialMark {
    float value;
    Vec2 inner, outer;  // the ends of the mark, on one ray from the centre
    bool numbered;
    bool red;           // in the red zone
};

struct DialNumber {
    std::string text;
    Vec2 centre;
    bool red;
};

struct DialFace {
    Vec2 centre;
    float radius = 0;           // of the face: the largest circle inside the widget's rectangle
    std::vector<DialMark> marks;  // from minValue up
    std::vector<DialNumber> numbers;
    std::vector<Vec2> redBand;  // the red zone as a polyline along the rim; empty when there is none
    float redBandWidth = 0;
};

// The face of `dial` laid out in `rect`. A scale with no usable step or range has no marks; one
// that asks for more than a few hundred marks (a step far too small for its range) gets none rather
// than a face drawn solid.
DialFace dialFace(const Dial& dial, const Rect& rect);

}  // namespace redline
