/*
 * Holds what the widgets do beyond keeping state: a slider bounds its value and turns it into a
 * filled share, and a button decides whether a click runs its actions. Each describe names the
 * shared layout fields first, then the widget's own, bound straight to the members. The slider's
 * value is bound this way too, past setValue, so onAttach passes it through setValue afterwards.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/component_registry.h"

namespace redline {

void Canvas::describe(Describe<Canvas>& d) {
    describeLayout(d);
    d.field("referenceResolution", &Canvas::referenceResolution)
        .field("sortOrder", &Canvas::sortOrder)
        .field("arrowNavigation", &Canvas::arrowNavigation);
}

void Panel::describe(Describe<Panel>& d) {
    describeLayout(d);
    d.field("color", &Panel::color);
}

void TextLabel::describe(Describe<TextLabel>& d) {
    describeLayout(d);
    d.field("text", &TextLabel::text)
        .field("fontSize", &TextLabel::fontSize)
        .field("color", &TextLabel::color)
        .field("shadowColor", &TextLabel::shadowColor)
        .field("alignment", &TextLabel::alignment,
               {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
}

void Slider::setValue(float value) {
    // std::clamp hands NaN back unchanged, so it is turned away here and the last value stays.
    if (std::isnan(value)) return;
    // A range written back to front still bounds the value.
    value_ = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

// Works for a reversed range too: with minValue 10, maxValue 0 and a value of 2.5 it gives (2.5 -
// 10) / -10 = 0.75.
float Slider::fraction() const {
    const float range = maxValue - minValue;
    if (!(std::abs(range) > 0)) return 0;  // an empty range shows an empty bar
    // The limits are public and may move after the value was stored, so the result is bounded
    // again here.
    return std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

void Slider::describe(Describe<Slider>& d) {
    describeLayout(d);
    d.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value_)
        .field("fillColor", &Slider::fillColor)
        .field("backgroundColor", &Slider::backgroundColor);
}

void Slider::onAttach() {
    // A file may set the value before, or outside, its range.
    setValue(value_);
}

void Dial::describe(Describe<Dial>& d) {
    describeLayout(d);
    d.field("minValue", &Dial::minValue)
        .field("maxValue", &Dial::maxValue)
        .field("startAngle", &Dial::startAngle)
        .field("endAngle", &Dial::endAngle)
        .field("majorStep", &Dial::majorStep)
        .field("minorMarks", &Dial::minorMarks)
        .field("numberScale", &Dial::numberScale)
        .field("redFrom", &Dial::redFrom)
        .field("fontSize", &Dial::fontSize)
        .field("faceColor", &Dial::faceColor)
        .field("markColor", &Dial::markColor)
        .field("redColor", &Dial::redColor);
}

// True means the actions were invoked, even if none are bound; each refusal returns false before
// anything runs.
bool Button::click() {
    if (!interactable || !scene()) return false;
    const SceneObject& owner = object();
    if (owner.isDestroyed() || !owner.activeInHierarchy()) return false;
    // The button is not read again after this call, as its actions may change the scene.
    onClick.invoke();
    return true;
}

void Button::describe(Describe<Button>& d) {
    describeLayout(d);
    d.field("interactable", &Button::interactable).field("onClick", &Button::onClick).field("color", &Button::color);
}

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("canvas");
    registry.add<Panel>("panel");
    registry.add<TextLabel>("textLabel");
    registry.add<Slider>("slider");
    registry.add<Dial>("dial");
    registry.add<Button>("button");
}

}  // namespace redline
