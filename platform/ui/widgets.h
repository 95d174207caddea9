#pragma once
// The interface's retained widgets. Their state is what the game reads and writes; drawing them is
// the interface renderer's work, from exactly this state.
//
// Layout: every widget sits in a canvas laid out at a reference resolution (1920×1080 by default)
// and scaled to the window. A widget's anchor is a point of its parent's rectangle in 0..1 (0,0 the
// bottom-left, 1,1 the top-right); anchoredPosition is the offset of the widget's pivot from that
// point, in reference pixels, x to the right and y up; size is its width and height.
#include <cstdint>
#include <string>

#include "platform/math/vec.h"
#include "platform/scene/actions.h"
#include "platform/scene/describe.h"

namespace redline {

class ComponentRegistry;

class UiElement : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 anchoredPosition{};  // reference pixels from the anchor
    Vec2 size{100, 30};       // reference pixels
    Vec2 pivot{0.5f, 0.5f};   // 0..1 within the widget
    // Its children measure anchor, pivot and anchoredPosition y from its top edge downwards, so rows
    // placed at rising offsets run down the page like a list.
    bool childrenTopDown = false;

protected:
    static void describeLayout(auto& d) {
        d.field("anchor", &UiElement::anchor)
            .field("anchoredPosition", &UiElement::anchoredPosition)
            .field("size", &UiElement::size)
            .field("pivot", &UiElement::pivot)
            .field("childrenTopDown", &UiElement::childrenTopDown);
    }
};

// The root of a layout: widgets below its object belong to it. Deactivating its object hides it.
class Canvas : public UiElement {
public:
    Vec2 referenceResolution{1920, 1080};
    std::int32_t sortOrder = 0;  // higher canvases draw over lower ones
    bool arrowNavigation = true; // arrow keys move the focus between its buttons (off where they steer)
    static void describe(Describe<Canvas>& d);
};

// A filled rectangle (panels, backgrounds, the rev-counter needle).
class Panel : public UiElement {
public:
    Color color{0, 0, 0, 0.5f};
    static void describe(Describe<Panel>& d);
};

enum class TextAlignment { Left, Center, Right };

class TextLabel : public UiElement {
public:
    std::string text;
    float fontSize = 32;  // reference pixels
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;
    // Drawn under the text, a little down and to the right, so it reads over a bright or busy
    // background; none while transparent.
    Color shadowColor{0, 0, 0, 0};
    static void describe(Describe<TextLabel>& d);
};

// A horizontal bar filled to `value`.
class Slider : public UiElement {
public:
    float minValue = 0;
    float maxValue = 1;
    Color fillColor{1, 0.6f, 0.1f, 1};
    Color backgroundColor{0, 0, 0, 0.6f};

    float value() const { return value_; }
    // Kept within minValue..maxValue.
    void setValue(float value);
    // The filled fraction, 0..1.
    float fraction() const;
    static void describe(Describe<Slider>& d);

protected:
    void onAttach() override;

private:
    float value_ = 0;
};

// A round gauge face for a needle to sweep: a disc with scale marks, numbers and a red zone, drawn in
// the largest circle inside its rectangle. A value v stands at the angle
// startAngle + (v − minValue) / (maxValue − minValue) × (endAngle − startAngle), in degrees
// counter-clockwise from straight up: where a widget standing on its pivot, turned by that angle
// about z, points (dial_face.h).
class Dial : public UiElement {
public:
    float minValue = 0;
    float maxValue = 10;
    float startAngle = 135;          // degrees at minValue
    float endAngle = -135;           // degrees at maxValue
    float majorStep = 1;             // value between numbered marks; none when not positive
    std::int32_t minorMarks = 1;     // unnumbered marks between two numbered ones, 0..9
    float numberScale = 1;           // a numbered mark reads its value × this, as a whole number
    float redFrom = 8;               // the scale is red from this value to maxValue
    float fontSize = 28;             // reference pixels of the numbers
    Color faceColor{0.04f, 0.04f, 0.06f, 0.8f};
    Color markColor{1, 1, 1, 1};
    Color redColor{0.95f, 0.12f, 0.08f, 1};
    static void describe(Describe<Dial>& d);
};

class Button : public UiElement {
public:
    bool interactable = true;
    ActionList onClick;  // bound in files, or added at run time
    Color color{0.15f, 0.15f, 0.18f, 0.9f};

    // A click (mouse, touch or script): runs onClick when the button is interactable, its object is
    // active in a running scene and not destroyed. Returns whether it ran.
    bool click();
    static void describe(Describe<Button>& d);
};

void registerUiComponents(ComponentRegistry& registry);

}  // namespace redline
