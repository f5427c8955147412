// Rectangles from anchors, pivots and offsets: against the canvas at two screen shapes, inside
// a scaled parent, kept in step with the transform, and used by images and buttons.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "ui/canvas_layout.hpp"
#include "ui_test_support.hpp"

namespace ui_test {
namespace {

void expect_rect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.w, expected.w, 1e-3);
    EXPECT_NEAR(actual.h, expected.h, 1e-3);
}

struct AnchorCase {
    const char* name;
    Vec2 anchor_min, anchor_max, pivot, position, size_delta;
    // In canvas units from the canvas centre, on a 540 x 960 screen (1080 x 1920 units) and on
    // a taller 540 x 1170 one (1080 x 2340 units).
    Rect on_9_by_16, on_tall;
};
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class RectAnchors : public UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(RectAnchors, PlacesTheRectangleInTheCanvasAtBothScreenShapes) {
    const AnchorCase c = GetParam();
    RectTransform& box = add_rect(*canvas_object, "Box", c.anchor_min, c.anchor_max, c.position,
                                  c.size_delta, c.pivot);
    expect_rect(box.canvas_rect(), c.on_9_by_16);
    Screen::set_size(540, 1170);
    expect_rect(box.canvas_rect(), c.on_tall);

    // The layout pass moves the object's transform to the pivot.
    update_canvas_layout(rt);
    const Rect r = box.canvas_rect();
    const Vec3 at = box.transform().local_position();
    EXPECT_NEAR(at.x, r.x + c.pivot.x * r.w, 1e-3);
    EXPECT_NEAR(at.y, r.y + c.pivot.y * r.h, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Anchors, RectAnchors,
                         ::testing::Values(AnchorCase{"CentredPoint",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {100, 50},
                                                      {200, 100},
                                                      {0, 0, 200, 100},
                                                      {0, 0, 200, 100}},
                                           AnchorCase{"TopLeftCorner",
                                                      {0, 1},
                                                      {0, 1},
                                                      {0, 1},
                                                      {20, -30},
                                                      {200, 100},
                                                      {-520, 830, 200, 100},
                                                      {-520, 1040, 200, 100}},
                                           AnchorCase{"BottomRightPivot",
                                                      {1, 0},
                                                      {1, 0},
                                                      {1, 0},
                                                      {-10, 10},
                                                      {100, 50},
                                                      {430, -950, 100, 50},
                                                      {430, -1160, 100, 50}},
                                           AnchorCase{"StretchedWithInset",
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {-40, -40},
                                                      {-520, -940, 1040, 1880},
                                                      {-520, -1150, 1040, 2300}},
                                           AnchorCase{"BottomBar",
                                                      {0, 0},
                                                      {1, 0},
                                                      {0.5f, 0},
                                                      {0, 10},
                                                      {0, 150},
                                                      {-540, -950, 1080, 150},
                                                      {-540, -1160, 1080, 150}},
                                           AnchorCase{"UpperHalfShifted",
                                                      {0, 0.5f},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {30, 0},
                                                      {0, 0},
                                                      {-510, 0, 1080, 960},
                                                      {-510, 0, 1080, 1170}}),
                         [](const auto& info) { return std::string(info.param.name); });

class RectTransforms : public UiFixture {};

TEST_F(RectTransforms, AChildStretchesInsideItsScaledParent) {
    RectTransform& panel =
        add_rect(*canvas_object, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
    panel.transform().set_local_scale({0.5f, 0.5f, 1});
    RectTransform& fill =
        add_rect(panel.game_object(), "Fill", {0, 0}, {0.5f, 1}, {0, 0}, {-20, -20}, {0, 0});

    // Half the panel's width less 20, its height less 20: with the pivot at the bottom-left the
    // inset all comes off the top and right...
    expect_rect(fill.rect(), {0, 0, 180, 180});
    expect_rect(fill.parent_rect(), {-200, -100, 400, 200});
    // ...from the panel's bottom-left corner, all of it at half size.
    expect_rect(fill.canvas_rect(), {100 - 100, -50, 90, 90});
    // Centred, the inset is shared by both sides.
    fill.pivot = {0.5f, 0.5f};
    expect_rect(fill.canvas_rect(), {100 - 100 + 5, -50 + 5, 90, 90});
}

TEST_F(RectTransforms, OffsetsAndSizeSettersKeepTheOtherEdges) {
    RectTransform& bar =
        add_rect(*canvas_object, "Bar", {0, 0}, {1, 0}, {0, 0}, {0, 100}, {0.5f, 0});
    bar.set_offset_min({20, 10});
    bar.set_offset_max({-20, 110});
    expect_rect(bar.canvas_rect(), {-520, -950, 1040, 100});
    EXPECT_EQ(bar.offset_min(), (Vec2{20, 10}));
    EXPECT_EQ(bar.offset_max(), (Vec2{-20, 110}));

    bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(bar.size().x, 500, 1e-3);
    EXPECT_NEAR(bar.canvas_rect().x + bar.canvas_rect().w / 2, 0, 1e-3);  // pivot kept in place
}

TEST_F(RectTransforms, AMoveOfTheTransformIsTakenIntoTheAnchoredPosition) {
    RectTransform& box = add_rect(*canvas_object, "Box", {0, 1}, {0, 1}, {100, -100}, {50, 50});
    update_canvas_layout(rt);
    EXPECT_EQ(box.transform().local_position(), (Vec3{-440, 860, 0}));

    // An animation (or game code) moves the object: the rectangle goes with it...
    box.transform().set_local_position({-400, 800, 0});
    update_canvas_layout(rt);
    EXPECT_EQ(box.anchoredPosition, (Vec2{140, -160}));
    // ...and a later change of the screen keeps it at that place from the corner.
    Screen::set_size(540, 1170);
    update_canvas_layout(rt);
    EXPECT_EQ(box.transform().local_position(), (Vec3{-400, 1170 - 160, 0}));
    // Setting the anchored position moves the transform at the next pass.
    box.anchoredPosition = {0, 0};
    update_canvas_layout(rt);
    EXPECT_EQ(box.transform().local_position(), (Vec3{-540, 1170, 0}));
}

TEST_F(RectTransforms, ImagesAndButtonsUseTheRectangleInsteadOfTheirSize) {
    // The right quarter of the screen, 200 units tall, pivot at its bottom-left.
    RectTransform& side =
        add_rect(*canvas_object, "Side", {0.75f, 0.5f}, {1, 0.5f}, {0, 0}, {0, 200}, {0, 0});
    Image& image = side.game_object().add_component<Image>();
    image.size = {10, 10};  // ignored with a RectTransform
    int clicks = 0;
    Button& button = side.game_object().add_component<Button>();
    button.onClick.add([&clicks] { ++clicks; });

    // 0.5 px per unit: from x = 270 + 135 to 540, y = 480 to 580.
    const auto elements = collect_canvas_elements(rt);
    ASSERT_EQ(elements.size(), 2u);
    expect_rect(elements[0].screen_rect(), {405, 480, 135, 100});

    click({300, 50});  // inside the quarter, away from the object's origin
    EXPECT_EQ(clicks, 1);
    click({200, 50});   // left of it
    click({300, -50});  // below its pivot
    EXPECT_EQ(clicks, 1);
}

TEST_F(RectTransforms, NativeSizeIsTheSpritePixelSize) {
    RectTransform& icon = add_rect(*canvas_object, "Icon", {0, 0}, {0.5f, 0}, {0, 0}, {10, 10});
    Image& image = icon.game_object().add_component<Image>();
    image.set_native_size();  // no sprite: nothing changes
    EXPECT_EQ(icon.sizeDelta, (Vec2{10, 10}));

    image.set_sprite(std::make_shared<Sprite>("Test/Icon", Vec2{64, 48}));
    image.set_native_size();
    EXPECT_NEAR(icon.size().x, 64, 1e-3);  // the stretch over half the canvas is made up for
    EXPECT_NEAR(icon.size().y, 48, 1e-3);

    Image& plain = add_image(*canvas_object, "Plain", {0, 0}, {1, 1});
    plain.set_sprite(std::make_shared<Sprite>("Test/Plain", Vec2{30, 20}));
    plain.set_native_size();
    EXPECT_EQ(plain.size, (Vec2{30, 20}));
}

}  // namespace
}  // namespace ui_test
