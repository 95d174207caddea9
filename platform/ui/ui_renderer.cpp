#include "platform/ui/ui_renderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "platform/core/log.h"
#include "platform/input/touch_controls.h"
#include "platform/render/gl_dialect.h"
#include "platform/scene/scene.h"
#include "platform/ui/dial_face.h"
#include "platform/ui/draw_order.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_font.h"
#include "platform/ui/ui_font_texture.h"
#include "platform/ui/widgets.h"

namespace redline {
namespace {

constexpr float kButtonRounding = 8;       // reference pixels at each corner
constexpr float kDimmedBrightness = 0.5f;  // of a button's colour while it refuses clicks
constexpr float kFocusRingGap = 6;         // reference pixels between a focused button and its outline
constexpr float kFocusRingWidth = 4;       // reference pixels
constexpr Color kFocusRingColor{1, 0.75f, 0.2f, 1};
constexpr float kTextShadowOffset = 0.05f;  // of the font size, down and to the right
// A dial's lines as fractions of its face's radius.
constexpr float kDialRimWidth = 0.025f;
constexpr float kDialNumberedMarkWidth = 0.03f;
constexpr float kDialMinorMarkWidth = 0.015f;
constexpr float kDialRimShade = 0.6f;  // of the mark colour, so the rim frames the face without competing with the marks
constexpr int kDialSegments = 96;     // of the face's circle: smooth at any size a screen gives it

// Makes the renderer's library context current for a scope, so other users of the library keep theirs.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* previous_;
};

ImU32 packed(Color color) {
    const auto channel = [](float value, int shift) {
        const float clamped = value > 0 ? std::min(value, 1.0f) : 0;  // NaN reads as 0
        return static_cast<ImU32>(std::lround(clamped * 255)) << shift;
    };
    return channel(color.r, IM_COL32_R_SHIFT) | channel(color.g, IM_COL32_G_SHIFT) |
           channel(color.b, IM_COL32_B_SHIFT) | channel(color.a, IM_COL32_A_SHIFT);
}

// A layout rectangle in the library's frame: origin at the top-left, y down.
struct Box {
    ImVec2 min, max;
};

Box boxOf(const Rect& rect, float screenHeight) {
    return {{rect.x, screenHeight - (rect.y + rect.height)}, {rect.x + rect.width, screenHeight - rect.y}};
}

void drawText(ImDrawList& list, const InterfaceFont& font, const TextLabel& label, const Box& box, float scale) {
    const float size = label.fontSize * scale;
    if (!(size > 0) || label.text.empty()) return;
    const std::string_view text = label.text;
    const ImFont& bake = font.forSize(size);
    const auto lines = static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
    float top = (box.min.y + box.max.y - size * lines) / 2;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const char* begin = text.data() + start;
        const char* finish = text.data() + end;
        const float width = bake.CalcTextSizeA(size, FLT_MAX, 0, begin, finish).x;
        float left = box.min.x;
        if (label.alignment == TextAlignment::Center) left = (box.min.x + box.max.x - width) / 2;
        if (label.alignment == TextAlignment::Right) left = box.max.x - width;
        if (label.shadowColor.a > 0) {
            const float offset = std::max(1.0f, size * kTextShadowOffset);
            list.AddText(&bake, size, {left + offset, top + offset}, packed(label.shadowColor), begin, finish);
        }
        list.AddText(&bake, size, {left, top}, packed(label.color), begin, finish);
        top += size;
        start = end + 1;
    }
}

// A rectangle with an anti-aliased edge half a pixel either side of it: exact on whole pixels, smooth
// where scaled or turned.
void fill(ImDrawList& list, ImVec2 min, ImVec2 max, Color color, float rounding = 0) {
    list.PathRect(min, max, rounding);
    list.PathFillConvex(packed(color));
}

// The face's rim, marks, red band and numbers, from dial_face.h's geometry.
void drawDial(ImDrawList& list, const InterfaceFont& font, const Dial& dial, const Rect& rect, float screenHeight, float scale) {
    const DialFace face = dialFace(dial, rect);
    if (!(face.radius > 0)) return;
    const auto onScreen = [screenHeight](Vec2 p) { return ImVec2{p.x, screenHeight - p.y}; };
    const ImVec2 centre = onScreen(face.centre);
    list.AddCircleFilled(centre, face.radius, packed(dial.faceColor), kDialSegments);
    list.AddCircle(centre, face.radius, packed(dial.markColor * kDialRimShade), kDialSegments, face.radius * kDialRimWidth);
    if (!face.redBand.empty()) {
        for (const Vec2 point : face.redBand) list.PathLineTo(onScreen(point));
        list.PathStroke(packed(dial.redColor), 0, face.redBandWidth);
    }
    for (const DialMark& mark : face.marks)
        list.AddLine(onScreen(mark.inner), onScreen(mark.outer), packed(mark.red ? dial.redColor : dial.markColor),
                     face.radius * (mark.numbered ? kDialNumberedMarkWidth : kDialMinorMarkWidth));
    const float size = dial.fontSize * scale;
    if (!(size > 0)) return;
    const ImFont& bake = font.forSize(size);
    for (const DialNumber& number : face.numbers) {
        const ImVec2 extent = bake.CalcTextSizeA(size, FLT_MAX, 0, number.text.c_str());
        const ImVec2 middle = onScreen(number.centre);
        list.AddText(&bake, size, {middle.x - extent.x / 2, middle.y - size / 2}, packed(number.red ? dial.redColor : dial.markColor),
                     number.text.c_str());
    }
}

// Turns what the widget just drew about its pivot by its rotation about z, counter-clockwise on
// screen as in the world frame.
void turnAboutPivot(ImDrawList& list, int firstVertex, const UiElement& widget, Vec2 screen) {
    const Vec3 right = widget.transform().right();
    const float angle = std::atan2(right.y, right.x);
    if (!(std::abs(angle) >= 1e-4f)) return;
    const Vec2 turnedAbout = pivotPoint(widget, screen);
    const ImVec2 pivot{turnedAbout.x, screen.y - turnedAbout.y};
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
        ImVec2& p = list.VtxBuffer[i].pos;
        const float dx = p.x - pivot.x;
        const float dy = p.y - pivot.y;
        // y grows downwards here, so the turn's sine changes sign.
        p = {pivot.x + c * dx + s * dy, pivot.y - s * dx + c * dy};
    }
}

void drawWidget(ImDrawList& list, const InterfaceFont& font, const UiElement& widget, Vec2 screen, float scale,
                const Button* focused) {
    const Box box = boxOf(layoutRect(widget, screen), screen.y);
    const int firstVertex = list.VtxBuffer.Size;
    if (const auto* panel = dynamic_cast<const Panel*>(&widget)) {
        fill(list, box.min, box.max, panel->color);
    } else if (const auto* label = dynamic_cast<const TextLabel*>(&widget)) {
        drawText(list, font, *label, box, scale);
    } else if (const auto* slider = dynamic_cast<const Slider*>(&widget)) {
        fill(list, box.min, box.max, slider->backgroundColor);
        const float filledRight = box.min.x + (box.max.x - box.min.x) * slider->fraction();
        if (slider->fraction() > 0) fill(list, box.min, {filledRight, box.max.y}, slider->fillColor);
    } else if (const auto* dial = dynamic_cast<const Dial*>(&widget)) {
        drawDial(list, font, *dial, layoutRect(widget, screen), screen.y, scale);
    } else if (const auto* button = dynamic_cast<const Button*>(&widget)) {
        Color color = button->color;
        if (!button->interactable) color = {color.r * kDimmedBrightness, color.g * kDimmedBrightness,
                                            color.b * kDimmedBrightness, color.a};
        fill(list, box.min, box.max, color, kButtonRounding * scale);
        if (button == focused) {
            const float gap = kFocusRingGap * scale;
            list.AddRect({box.min.x - gap, box.min.y - gap}, {box.max.x + gap, box.max.y + gap}, packed(kFocusRingColor),
                         (kButtonRounding + kFocusRingGap) * scale, 0, kFocusRingWidth * scale);
        }
    }
    turnAboutPivot(list, firstVertex, widget, screen);
}

}  // namespace

struct UiRenderer::State {
    ImGuiContext* context = nullptr;
    InterfaceFont font;
    FontTexture fontTexture;
    bool backendReady = false;

    State() {
        // Creating a context makes it current when none is; this one is only current while in use.
        ImGuiContext* previous = ImGui::GetCurrentContext();
        context = ImGui::CreateContext();
        ImGui::SetCurrentContext(previous);
    }
    ~State() {
        ContextScope scope(context);
        fontTexture = {};
        if (backendReady) ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(context);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

UiRenderer::UiRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

UiRenderer::~UiRenderer() = default;

std::unique_ptr<UiRenderer> UiRenderer::create(const UiRendererOptions& options) {
    auto state = std::make_unique<State>();
    ContextScope scope(state->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no window positions to remember between runs
    io.LogFilename = nullptr;
    state->font = InterfaceFont::bake(*io.Fonts, options.fontFile);
    if (!ImGui_ImplOpenGL3_Init(glslVersionLine())) {
        Log::error("interface: no OpenGL functions to draw with");
        return nullptr;
    }
    state->backendReady = true;
    // The library makes its program now, before any scene memory is taken, and its four-byte-a-texel
    // atlas goes at once for the one-byte one.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    state->fontTexture = FontTexture::upload(*io.Fonts);
    return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(state)));
}

// See-through, so the road shows beneath a thumb's target; the edge and label say where to press.
static void drawTouchControls(ImDrawList& list, const InterfaceFont& font, Vec2 screen) {
    const float scale = touchControlScale(screen);
    for (const TouchRect& rect : touchControlRects(screen)) {
        const ImVec2 min{rect.min.x, screen.y - rect.max.y};
        const ImVec2 max{rect.max.x, screen.y - rect.min.y};
        fill(list, min, max, {0.05f, 0.05f, 0.08f, 0.35f}, 24 * scale);
        list.AddRect(min, max, packed({1, 1, 1, 0.6f}), 24 * scale, 0, std::max(1.0f, 4 * scale));
        TextLabel label;
        label.text = std::string(rect.label);
        label.fontSize = 44;
        label.color = {1, 1, 1, 0.85f};
        drawText(list, font, label, {min, max}, scale);
    }
}

void UiRenderer::draw(const Scene& scene, Vec2 drawableSize, const Button* focused, bool touchControls) {
    if (!(drawableSize.x >= 1) || !(drawableSize.y >= 1)) return;
    ContextScope scope(state_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {drawableSize.x, drawableSize.y};
    io.DeltaTime = 1.0f / 60;  // nothing here animates, but the library wants a positive step
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const Canvas* canvas : canvasesInDrawOrder(scene)) {
        const float scale = canvasScale(*canvas, drawableSize);
        for (const UiElement* widget : widgetsInDrawOrder(*canvas))
            drawWidget(list, state_->font, *widget, drawableSize, scale, focused);
    }
    if (touchControls) drawTouchControls(list, state_->font, drawableSize);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace redline
