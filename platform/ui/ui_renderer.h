#pragma once
// Draws the interface over the frame from exactly the widget state: every active canvas from the
// lowest sortOrder up (equal ones in scene order), inside each its active widgets in tree order,
// children over their parents, at the rectangles layout.h gives, so what is drawn is what a press
// hits. A widget's rotation about z turns its drawing about its pivot (the rev needle); it plays no
// part in the layout or the hit test.
//
//   Panel      a filled rectangle in its colour
//   TextLabel  its text at fontSize × canvas scale, aligned line by line, centred vertically, over its shadow
//   Slider     its background, then the filled fraction from the left
//   Dial       a round face with its rim, marks, numbers and red band (dial_face.h)
//   Button     its colour with slightly rounded corners, dimmed while not interactable
#include <filesystem>
#include <memory>

#include "platform/math/vec.h"

namespace redline {

class Button;
class Scene;

struct UiRendererOptions {
    // A TrueType font; when it cannot be read the renderer warns once and uses a built-in font.
    std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class UiRenderer {
public:
    // Made, used and destroyed with one OpenGL 3.3 context current. Null, with one log line, when
    // the renderer's shaders and buffers cannot be set up on it.
    static std::unique_ptr<UiRenderer> create(const UiRendererOptions& options = {});
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the scene's interface over the current framebuffer of `drawableSize` pixels, blending
    // with what is there. Nothing is drawn on an empty drawable (a minimised window).
    // `focused` (keyboard and pad players' focus) is outlined.
    // With touchControls, the on-screen driving controls are drawn over the rest.
    void draw(const Scene& scene, Vec2 drawableSize, const Button* focused = nullptr, bool touchControls = false);

private:
    struct State;
    explicit UiRenderer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace redline
