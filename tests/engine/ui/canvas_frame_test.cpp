// A whole frame drawn off-screen: canvas images and texts show over the world where the
// canvas puts them, at the canvas's scale.
#include <gtest/gtest.h>

#include "../render/components/render_frame_support.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace ui_test {
namespace {

using namespace engine;
using render_test::Picture;

#define EXPECT_COLOR(actual, expected)               \
    EXPECT_TRUE(render_test::near(actual, expected)) \
        << render_test::describe(actual) << " instead of " << render_test::describe(expected)

class CanvasFrame : public render_test::RenderFrame {
  protected:
    void SetUp() override {
        RenderFrame::SetUp();
        install_ui(rt);
        // The 540 px wide screen shows 1080 canvas units: 0.5 px per unit, (0, 0) at (270, 480).
        canvas_object = &scene->create_object("Canvas");
        canvas_object->add_component<Canvas>();
    }
    GameObject* canvas_object = nullptr;
};

TEST_F(CanvasFrame, ShowsImagesAndTextsOverTheWorldWhereTheCanvasPutsThem) {
    // A world sprite covering the middle of the screen, under the overlay.
    GameObject& floor = scene->create_object("Floor");
    floor.transform().set_local_scale({4, 4, 1});
    floor.add_component<SpriteRenderer>().set_sprite_path("builtin:Square");

    GameObject& panel = canvas_object->create_child("Panel");
    panel.transform().set_local_position({-200, 300, 0});
    Image& red = panel.add_component<Image>();
    red.color = {1, 0, 0, 1};
    red.size = {200, 100};  // 100 x 50 px centred on (170, 630)
    GameObject& bar = canvas_object->create_child("Bar");
    bar.transform().set_local_position({0, 0, 0});
    Image& green = bar.add_component<Image>();
    green.set_sprite_path("builtin:Square");
    green.color = {0, 1, 0, 1};
    green.size = {400, 80};  // 200 x 40 px centred on the screen, left half drawn
    green.fillAmount = 0.5f;
    GameObject& label = canvas_object->create_child("Label");
    label.transform().set_local_position({0, -600, 0});
    Text& text = label.add_component<Text>();
    text.text = "HHHH";
    text.fontSize = 80;  // 40 px
    text.color = {1, 1, 1, 1};

    auto shot = frame();
    ASSERT_TRUE(shot->valid());
    EXPECT_COLOR(shot->at(170, 630), (Color{1, 0, 0, 1}));
    EXPECT_COLOR(shot->at(125, 610), (Color{1, 0, 0, 1}));
    EXPECT_COLOR(shot->at(110, 630), background);  // left of the red rectangle
    EXPECT_COLOR(shot->at(170, 660), background);  // above it

    EXPECT_COLOR(shot->at(200, 480), (Color{0, 1, 0, 1}));
    EXPECT_COLOR(shot->at(265, 470), (Color{0, 1, 0, 1}));
    // The unfilled half shows the white world sprite under it.
    EXPECT_COLOR(shot->at(300, 480), (Color{1, 1, 1, 1}));

    // The label's text around (270, 180), 40 px high.
    EXPECT_GT(shot->bright({220, 165, 100, 30}), 100);
    EXPECT_EQ(shot->bright({0, 0, 540, 140}) + shot->bright({0, 220, 540, 130}), 0);
}

TEST_F(CanvasFrame, ACanvasTextIsSizedByTheCanvasScale) {
    GameObject& label = canvas_object->create_child("Label");
    Text& text = label.add_component<Text>();
    text.text = "HHHH";
    text.fontSize = 40;  // 20 px with 1080 units across the screen
    const int small = frame()->bright({0, 0, 540, 960});

    canvas_object->get_component<Canvas>()->referenceResolution = {540, 960};  // 40 px
    const int large = frame()->bright({0, 0, 540, 960});
    EXPECT_GT(small, 0);
    // Twice the size covers about four times the pixels.
    EXPECT_GT(large, 3 * small);
    EXPECT_LT(large, 5 * small);
}

TEST_F(CanvasFrame, AScrollViewShowsItsContentOnlyInsideItsViewport) {
    // A 400 x 400 unit view (x, y 170..370 px) over a list three times as tall, red, with a
    // green image drawn after the view, outside it.
    GameObject& view = canvas_object->create_child("View");
    RectTransform& view_rect = view.add_component<RectTransform>();
    view_rect.sizeDelta = {400, 400};
    GameObject& list = view.create_child("List");
    RectTransform& list_rect = list.add_component<RectTransform>();
    list_rect.anchorMin = {0, 1};
    list_rect.anchorMax = {1, 1};
    list_rect.pivot = {0.5f, 1};
    list_rect.sizeDelta = {200, 1200};  // wider than the view too
    Image& red = list.add_component<Image>();
    red.color = {1, 0, 0, 1};
    view.add_component<ScrollRect>().content = Ref<RectTransform>(&list_rect);
    GameObject& badge = canvas_object->create_child("Badge");
    badge.transform().set_local_position({0, -400, 0});
    badge.add_component<Image>().color = {0, 1, 0, 1};  // 50 px square around (270, 280)

    auto shot = frame();
    ASSERT_TRUE(shot->valid());
    EXPECT_COLOR(shot->at(270, 480), (Color{1, 0, 0, 1}));
    EXPECT_COLOR(shot->at(172, 382), (Color{1, 0, 0, 1}));
    EXPECT_COLOR(shot->at(367, 577), (Color{1, 0, 0, 1}));
    // The list goes on below and beside the view, unseen.
    EXPECT_COLOR(shot->at(270, 340), background);
    EXPECT_COLOR(shot->at(150, 480), background);
    EXPECT_COLOR(shot->at(390, 480), background);
    EXPECT_EQ(shot->bright({0, 310, 540, 60}) + shot->bright({0, 590, 540, 370}), 0);
    // What comes after the view is drawn everywhere again.
    EXPECT_COLOR(shot->at(270, 280), (Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace ui_test
