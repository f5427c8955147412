// What the canvases ask the overlay painter to draw: rectangles in screen pixels, sprites
// fitted by their aspect, fills, canvas texts sized by the canvas scale, all in draw order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/render/overlay.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "render/render_system.hpp"
#include "ui/canvas_painting.hpp"
#include "ui_test_support.hpp"

namespace ui_test {
namespace {

// Replaces the real overlay painter with one that writes down each request, then compares the list
// with the expected pixels. A test builds images, texts and scroll views under the fixture's
// canvas, calls paint, and reads the calls by index, since their order is the draw order. Images,
// texts and clip changes share this one record type, and a call fills only the fields that apply
// to it. The numbers assume 0.5 px per canvas unit, with the screen's centre at (270, 480).
struct PaintCall {
    std::string what;  // a sprite path, "rect", or the text drawn
    Rect rect;         // images
    Vec2 position;     // texts
    float size_px = 0;
    float angle_deg = 0;
    float fill = 1;
    Color color;
    TextAlignment alignment = TextAlignment::Center;
};

class RecordingPainter : public OverlayPainter {
  public:
    std::vector<PaintCall> calls;

    // Read from Screen on each call, so the painter reports the size the tests set there and not a
    // copy of its own.
    Vec2 screen_size() const override {
        return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    void draw_image(const Sprite* sprite, Rect rect, float angle_deg, Color tint,
                    float fill_amount) override {
        PaintCall c;
        c.what = sprite ? sprite->path() : "rect";
        c.rect = rect;
        c.angle_deg = angle_deg;
        c.color = tint;
        c.fill = fill_amount;
        calls.push_back(c);
    }
    void draw_text(std::string_view utf8, Vec2 position, float size_px, Color color,
                   TextAlignment alignment) override {
        PaintCall c;
        // Copied into a string because a string_view does not own its characters, and the record
        // is read after the drawing call has returned.
        c.what = std::string(utf8);
        c.position = position;
        c.size_px = size_px;
        c.color = color;
        c.alignment = alignment;
        calls.push_back(c);
    }
    // Clip changes go into the same list as the drawing calls, so a test can see which draws fall
    // between setting and lifting a clip.
    void set_clip(std::optional<Rect> clip) override {
        PaintCall c;
        c.what = clip ? "clip" : "no clip";
        if (clip) c.rect = *clip;
        calls.push_back(c);
    }
};

void expect_rect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.w, expected.w, 1e-3);
    EXPECT_NEAR(actual.h, expected.h, 1e-3);
}

class CanvasPainting : public UiFixture {
  protected:
    RecordingPainter painter;
    // Starts from an empty list each time and returns a reference to the painter's own vector. A
    // reference kept from an earlier call therefore shows the newest picture, so compare it before
    // painting again.
    std::vector<PaintCall>& paint() {
        painter.calls.clear();
        paint_canvases(rt, painter);
        return painter.calls;
    }
};

TEST_F(CanvasPainting, DrawsImagesAndTextsInScreenPixelsInDrawOrder) {
    // 0.5 px per canvas unit on a 540 x 960 screen.
    Image& bar = add_image(*canvas_object, "Bar", {-200, 400}, {400, 40});
    bar.color = {0, 1, 0, 1};
    bar.fillAmount = 0.3f;
    GameObject& label = canvas_object->create_child("Label");
    place(label, {100, -100}, {2, 2});
    Text& text = label.add_component<Text>();
    text.text = "Level 7";
    text.fontSize = 60;
    text.alignment = TextAlignment::Left;
    text.color = {1, 0, 0, 1};
    label.add_component<Text>();  // empty: nothing to draw

    const auto& calls = paint();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "rect");
    // The centre (-200, 400) lands on (170, 680), and 400 x 40 units become 200 x 20 px. The
    // rectangle stays at full width; the fill of 0.3 is passed beside it for the painter to apply.
    expect_rect(calls[0].rect, {270 - 100 - 100, 480 + 200 - 10, 200, 20});
    EXPECT_FLOAT_EQ(calls[0].fill, 0.3f);
    EXPECT_EQ(calls[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(calls[1].what, "Level 7");
    EXPECT_EQ(calls[1].position, (Vec2{270 + 50, 480 - 50}));
    // Font size times the label's scale times the canvas scale: 60 * 2 * 0.5 gives 60 px.
    EXPECT_FLOAT_EQ(calls[1].size_px, 60 * 2 * 0.5f);
    EXPECT_EQ(calls[1].alignment, TextAlignment::Left);
    EXPECT_EQ(calls[1].color, (Color{1, 0, 0, 1}));
}

struct AspectCase {
    const char* name;
    Vec2 sprite_px;
    Vec2 size;  // canvas units: twice the pixels drawn
    bool preserve;
    Rect expected;  // around the screen centre (270, 480)
};
void PrintTo(const AspectCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageAspect : public CanvasPainting, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(ImageAspect, FitsTheSpriteInsideItsSizeWhenAsked) {
    const AspectCase c = GetParam();
    Image& image = add_image(*canvas_object, "Picture", {0, 0}, c.size);
    image.set_sprite(std::make_shared<Sprite>("Test/Picture", c.sprite_px));
    image.preserveAspect = c.preserve;
    const auto& calls = paint();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "Test/Picture");
    expect_rect(calls[0].rect, c.expected);
}

// The fitted sprite keeps its aspect, takes the largest size that fits and stays centred.
// WideInSquare puts a 2:1 sprite in a 200 x 200 px box: 200 x 100, with y at 480 - 50 = 430. In
// TallInWide the 50 px height is the limit, giving a 50 x 50 square.
INSTANTIATE_TEST_SUITE_P(
    Sprites, ImageAspect,
    ::testing::Values(
        AspectCase{"Stretched", {200, 100}, {400, 400}, false, {170, 380, 200, 200}},
        AspectCase{"WideInSquare", {200, 100}, {400, 400}, true, {170, 430, 200, 100}},
        AspectCase{"TallInSquare", {100, 200}, {400, 400}, true, {220, 380, 100, 200}},
        AspectCase{"TallInWide", {100, 100}, {400, 100}, true, {245, 455, 50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasPainting, HiddenObjectsAndDisabledComponentsDrawNothingAndTurnsPassOn) {
    GameObject& panel = canvas_object->create_child("Panel");
    panel.transform().set_local_rotation(Quat::from_z_degrees(30));
    GameObject& icon = panel.create_child("Icon");
    icon.transform().set_local_rotation(Quat::from_z_degrees(15));
    icon.add_component<Image>();
    add_image(*canvas_object, "Off", {0, 0}, {10, 10}).set_enabled(false);
    add_image(*canvas_object, "Hidden", {0, 0}, {10, 10}).game_object().set_active(false);

    const auto& calls = paint();
    ASSERT_EQ(calls.size(), 1u);
    // Rotations add up down the hierarchy: 30 from the panel and 15 from the icon.
    EXPECT_NEAR(calls[0].angle_deg, 45, 1e-3);
}

TEST_F(CanvasPainting, TheOverlayPassDrawsTheCanvases) {
    add_image(*canvas_object, "Backdrop", {0, 0}, {100, 100});
    // install_ui set the pass; run it as the render phase would.
    const OverlayPass& pass = render::RenderSystem::of(rt).overlay;
    // Stops the test before the call below if no pass was set.
    ASSERT_TRUE(pass);
    pass(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    expect_rect(painter.calls[0].rect, {245, 455, 50, 50});
}

TEST_F(CanvasPainting, LabelsWithARectangleSitOnItsMiddleLineByTheirAlignment) {
    // 400 x 100 units with the pivot at the bottom-left: x 270..470 px, y 480..530 px.
    const std::pair<TextAlignment, Vec2> cases[] = {{TextAlignment::Left, {270, 505}},
                                                    {TextAlignment::Center, {370, 505}},
                                                    {TextAlignment::Right, {470, 505}}};
    for (const auto& [alignment, expected] : cases) {
        // Both anchors sit at the parent's middle and the pivot is the rectangle's bottom-left
        // corner, so it grows right and up from (270, 480). The text's anchor point moves along
        // its middle line at y 505 with the alignment.
        GameObject& line =
            add_rect(*canvas_object, "Line", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}, {0, 0})
                .game_object();
        Text& text = line.add_component<Text>();
        text.text = "Hi";
        text.alignment = alignment;
        const auto& calls = paint();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].position, expected) << static_cast<int>(alignment);
        // Hides this line before the next one is added, otherwise the next paint would record more
        // than one call.
        line.set_active(false);
    }
}

TEST_F(CanvasPainting, AButtonTintsItsGraphicWhileHeldAndWhenGreyedOut) {
    int clicks = 0;
    Button& button = add_button(*canvas_object, "Play", {0, 0}, {200, 100}, clicks);
    Image& face = button.game_object().add_component<Image>();
    // The half green channel tells a multiplied tint from one that simply replaces the image's
    // colour.
    face.color = {1, 0.5f, 1, 1};
    const Color pressed = button.pressedColor, disabled = button.disabledColor;

    EXPECT_EQ(paint()[0].color, face.color);
    press({0, 0});
    EXPECT_EQ(paint()[0].color, (Color{pressed.r, 0.5f * pressed.g, pressed.b, 1}));
    release({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(paint()[0].color, face.color);

    button.interactable = false;
    EXPECT_EQ(paint()[0].color, (Color{disabled.r, 0.5f * disabled.g, disabled.b, disabled.a}));

    // Another image named as the target graphic takes the tint instead.
    button.interactable = true;
    Image& icon = add_image(button.game_object(), "Icon", {0, 0}, {50, 50});
    // With an explicit target, the button's own image keeps its plain colour. The icon is left at
    // its default colour, and its result equals the tint itself.
    button.targetGraphic = Ref<Image>(&icon);
    press({0, 0});
    const auto& calls = paint();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].color, face.color);
    EXPECT_EQ(calls[1].color, pressed);
}

TEST_F(CanvasPainting, AScrollViewClipsWhatIsBelowItsViewport) {
    // A 400 x 400 view at the centre (x, y 170..370 px) over a taller list.
    RectTransform& view =
        add_rect(*canvas_object, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    view.game_object().add_component<Image>();
    // The anchors stretch the list across the view's top edge, so it is 400 units wide. Its pivot
    // at the top makes its 1000 units hang down: from y 580 px to 80 px, well past the view's
    // lower edge at 380.
    RectTransform& list =
        add_rect(view.game_object(), "List", {0, 1}, {1, 1}, {0, 0}, {0, 1000}, {0.5f, 1});
    view.game_object().add_component<ScrollRect>().content = Ref<RectTransform>(&list);
    list.game_object().add_component<Image>();
    add_rect(*canvas_object, "Above", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50})
        .game_object()
        .add_component<Image>();

    const auto& calls = paint();
    // Two of the five calls are clip changes: they must enclose the list alone, leaving the view's
    // background before them and the later sibling after them.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].what, "rect");  // the view's own background is not clipped
    EXPECT_EQ(calls[1].what, "clip");
    expect_rect(calls[1].rect, {170, 380, 200, 200});
    EXPECT_EQ(calls[2].what, "rect");
    expect_rect(calls[2].rect, {170, 80, 200, 500});  // the whole list, cut by the clip
    EXPECT_EQ(calls[3].what, "no clip");
    EXPECT_EQ(calls[4].what, "rect");
}

}  // namespace
}  // namespace ui_test
