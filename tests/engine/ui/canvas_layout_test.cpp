// Canvas units on the screen: the mapping by screen width, positions and scales down the
// hierarchy, and the order in which canvases and their elements are drawn and hit.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/render/text.hpp"
#include "ui/canvas_layout.hpp"
#include "ui_test_support.hpp"

namespace ui_test {
namespace {

// Checks where canvas units end up on the screen and in which order elements come out. The mapping
// tests set the screen size and need only a lone object with a Canvas. The layout tests build a
// hierarchy under the fixture's canvas and read back what collect_canvas_elements returns: screen
// centres, scales and angles gathered down the parents, in draw order. Most expected numbers use a
// 540 x 960 px screen showing 1080 units, so 0.5 px per unit.
struct ScreenCase {
    int width, height;
    Vec2 reference;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " for " << c.reference.x << "x" << c.reference.y;
}

class CanvasMapping : public ::testing::TestWithParam<ScreenCase> {
  protected:
    // The screen size is static state that outlives a test, so the guard spans each case that
    // changes it.
    ScreenSizeGuard guard;
};

TEST_P(CanvasMapping, MapsTheReferenceWidthOntoTheScreenWidthAroundTheCentre) {
    const ScreenCase c = GetParam();
    Screen::set_size(c.width, c.height);
    GameObject o("Canvas");
    Canvas& canvas = o.add_component<Canvas>();
    canvas.referenceResolution = c.reference;

    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    // Only the widths count: 540 px for 1080 units gives 0.5, and 300 px for 720 units gives about
    // 0.417.
    EXPECT_FLOAT_EQ(canvas.scale(), w / c.reference.x);
    const Vec2 centre = canvas.to_screen({0, 0});
    EXPECT_FLOAT_EQ(centre.x, w / 2);
    EXPECT_FLOAT_EQ(centre.y, h / 2);
    // Half the reference width reaches the screen's right edge; y grows upwards.
    const Vec2 right_top = canvas.to_screen({c.reference.x / 2, 100});
    EXPECT_FLOAT_EQ(right_top.x, w);
    EXPECT_FLOAT_EQ(right_top.y, h / 2 + 100 * canvas.scale());
    const Vec2 left = canvas.to_screen({-c.reference.x / 2, -50});
    EXPECT_FLOAT_EQ(left.x, 0);
    EXPECT_LT(left.y, h / 2);

    // The way back divides by the scale, so float rounding needs a small tolerance here.
    const Vec2 back = canvas.to_canvas(canvas.to_screen({123, -456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, -456, 1e-3);
}

// In the square case the width gives 1000 / 1080, about 0.93, where the height would give 1000 /
// 1920, about 0.52, so fitting by height would fail.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, CanvasMapping,
                         ::testing::Values(ScreenCase{540, 960, {1080, 1920}},
                                           ScreenCase{1080, 1920, {1080, 1920}},
                                           ScreenCase{720, 1280, {1080, 1920}},
                                           // Wider than 9:16: the width still decides.
                                           ScreenCase{1000, 1000, {1080, 1920}},
                                           ScreenCase{300, 900, {720, 1280}}));

// The search starts at the object itself and goes up through its parents: a canvas finds itself, a
// nested canvas hides the outer one, and an object above every canvas gets null.
TEST(CanvasOf, FindsTheNearestCanvasAtOrAboveAnObject) {
    GameObject root("Root");
    GameObject& outer = root.create_child("Outer");
    Canvas& outer_canvas = outer.add_component<Canvas>();
    GameObject& panel = outer.create_child("Panel");
    GameObject& inner = panel.create_child("Inner");
    Canvas& inner_canvas = inner.add_component<Canvas>();
    GameObject& label = inner.create_child("Label");

    EXPECT_EQ(Canvas::of(root), nullptr);
    EXPECT_EQ(Canvas::of(outer), &outer_canvas);
    EXPECT_EQ(Canvas::of(panel), &outer_canvas);
    EXPECT_EQ(Canvas::of(inner), &inner_canvas);
    EXPECT_EQ(Canvas::of(label), &inner_canvas);
}

class CanvasLayout : public UiFixture {
  protected:
    // Flattens the collected elements to "Object:Kind" strings, so that one comparison checks both
    // which parts were collected and their order.
    std::vector<std::string> order() {
        std::vector<std::string> names;
        for (const CanvasElement& e : collect_canvas_elements(rt))
            names.push_back(e.component().game_object().name() + ":" +
                            std::string(e.image  ? "Image"
                                        : e.text ? "Text"
                                                 : "Button"));
        return names;
    }
};

TEST_F(CanvasLayout, ChildPositionsAccumulateAndScalesMultiply) {
    // Screen 540 x 960, canvas 1080 wide: 0.5 px per unit.
    GameObject& panel = canvas_object->create_child("Panel");
    place(panel, {100, 200}, {2, 3});
    Image& image = add_image(panel, "Icon", {10, -20}, {50, 30});
    // The icon's own scale changes its size but not its offset, which only the scales above it
    // stretch.
    image.game_object().transform().set_local_scale({0.5f, 1, 1});

    const auto elements = collect_canvas_elements(rt);
    ASSERT_EQ(elements.size(), 1u);
    const CanvasElement& e = elements[0];
    EXPECT_EQ(e.image, &image);
    // The panel's scale stretches its child's offset: (100 + 2 * 10, 200 + 3 * -20).
    EXPECT_FLOAT_EQ(e.center.x, 270 + 120 * 0.5f);
    EXPECT_FLOAT_EQ(e.center.y, 480 + 140 * 0.5f);
    const Rect r = e.rect_of(image.size);
    // Panel scale, own scale and canvas scale multiply per axis: 50 units become 25 px wide and 30
    // become 45 px high, around the centre (330, 550).
    EXPECT_FLOAT_EQ(r.w, 50 * 2 * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(r.h, 30 * 3 * 0.5f);
    EXPECT_FLOAT_EQ(r.x, e.center.x - r.w / 2);
    EXPECT_FLOAT_EQ(r.y, e.center.y - r.h / 2);
}

TEST_F(CanvasLayout, TheCanvasObjectsOwnPlaceDoesNotMoveTheOverlay) {
    // A far-off place and a scale of 4 make a leak obvious: the 100 unit image would come out 200
    // px wide instead of 50.
    place(*canvas_object, {5000, -300}, {4, 4});
    Image& image = add_image(*canvas_object, "Centre", {0, 0}, {100, 100});
    const auto elements = collect_canvas_elements(rt);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].image, &image);
    EXPECT_EQ(elements[0].center, (Vec2{270, 480}));
    EXPECT_FLOAT_EQ(elements[0].rect_of(image.size).w, 50);
}

TEST_F(CanvasLayout, TurnedParentsTurnTheirChildrensOffsets) {
    GameObject& panel = canvas_object->create_child("Panel");
    panel.transform().set_local_rotation(Quat::from_z_degrees(90));
    Image& image = add_image(panel, "Arm", {100, 0}, {100, 20});
    const auto elements = collect_canvas_elements(rt);
    ASSERT_EQ(elements.size(), 1u);
    const CanvasElement& e = elements[0];
    EXPECT_NEAR(e.center.x, 270, 1e-3);
    EXPECT_NEAR(e.center.y, 480 + 50, 1e-3);
    EXPECT_NEAR(e.angle_deg, 90, 1e-3);
    // The 100 x 20 bar stands upright now: 50 x 10 px turned.
    EXPECT_TRUE(e.covers(image.size, {270, 480 + 50 + 20}));
    // Turned upright, the bar reaches 25 px up and down but only 5 px sideways. This point is 20
    // px to the side, so it would count as covered if the angle were ignored.
    EXPECT_FALSE(e.covers(image.size, {270 + 20, 480 + 50}));
    EXPECT_FALSE(e.covers(image.size, {270, 480 + 50 + 30}));
}

TEST_F(CanvasLayout, DrawsDepthFirstInComponentOrderSkippingHiddenAndDisabledParts) {
    GameObject& panel = canvas_object->create_child("Panel");
    panel.add_component<Image>();
    panel.add_component<Text>();
    int clicks = 0;
    add_button(panel, "Play", {0, 0}, {10, 10}, clicks);
    add_image(*canvas_object, "Top", {0, 0}, {10, 10});
    GameObject& hidden = canvas_object->create_child("Hidden");
    hidden.add_component<Image>();
    add_image(hidden, "UnderHidden", {0, 0}, {10, 10});
    add_image(*canvas_object, "Disabled", {0, 0}, {10, 10}).set_enabled(false);
    // Deactivating the parent must also drop UnderHidden, whose own object was never switched off.
    hidden.set_active(false);

    EXPECT_EQ(order(),
              (std::vector<std::string>{"Panel:Image", "Panel:Text", "Play:Button", "Top:Image"}));
}

TEST_F(CanvasLayout, CanvasesDrawBySortingOrderThenHierarchyAndNestedOnesOnTheirOwn) {
    canvas->sortingOrder = 5;
    add_image(*canvas_object, "OnFive", {0, 0}, {10, 10});
    GameObject& nested = canvas_object->create_child("Nested");
    // A nested canvas is sorted by its own order, not its parent's, so its image comes first
    // although the canvas around it is drawn last.
    nested.add_component<Canvas>().sortingOrder = -1;
    add_image(nested, "OnMinusOne", {0, 0}, {10, 10});
    place(nested, {300, 300});

    GameObject& second = scene().create_object("Second");
    second.add_component<Canvas>();
    add_image(second, "OnZeroFirst", {0, 0}, {10, 10});
    GameObject& third = scene().create_object("Third");
    // Both this canvas and Second keep the default order of 0, so their place in the hierarchy
    // breaks the tie.
    third.add_component<Canvas>();
    add_image(third, "OnZeroSecond", {0, 0}, {10, 10});
    GameObject& off = scene().create_object("Off");
    off.add_component<Canvas>().set_enabled(false);
    add_image(off, "OnDisabledCanvas", {0, 0}, {10, 10});
    GameObject& world = scene().create_object("World");
    add_image(world, "NotOnACanvas", {0, 0}, {10, 10});

    EXPECT_EQ(order(), (std::vector<std::string>{"OnMinusOne:Image", "OnZeroFirst:Image",
                                                 "OnZeroSecond:Image", "OnFive:Image"}));
    // The nested canvas is centred on the screen, not on its place in the parent.
    EXPECT_EQ(collect_canvas_elements(rt)[0].center, (Vec2{270, 480}));
}

}  // namespace
}  // namespace ui_test
