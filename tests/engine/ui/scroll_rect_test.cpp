// Scroll views: where the content sits as a normalized position, presses that become drags
// and presses that stay clicks, the limits, the glide, and presses outside the viewport.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui_test_support.hpp"

namespace ui_test {
namespace {

class ScrollViews : public UiFixture {
  protected:
    RectTransform* view = nullptr;
    RectTransform* list = nullptr;
    ScrollRect* scroll = nullptr;
    int clicks = 0;
    int changes = 0;

    void SetUp() override {
        UiFixture::SetUp();
        // A 400 x 400 view at the canvas centre (y -200..200) over a 1000 tall list hung from
        // its top, with a button as the list's first row.
        view = &add_rect(*canvas_object, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
        view->game_object().add_component<Image>();
        list = &add_rect(view->game_object(), "List", {0, 1}, {1, 1}, {0, 0}, {0, 1000}, {0.5f, 1});
        scroll = &view->game_object().add_component<ScrollRect>();
        scroll->content = Ref<RectTransform>(list);
        scroll->inertia = false;
        scroll->onValueChanged.add([this] { ++changes; });
        RectTransform& row =
            add_rect(list->game_object(), "Row", {0, 1}, {1, 1}, {0, -50}, {0, 100});
        row.game_object().add_component<Button>().onClick.add([this] { ++clicks; });
        RectTransform& low =
            add_rect(list->game_object(), "Low", {0, 1}, {1, 1}, {0, -650}, {0, 100});
        low.game_object().add_component<Button>().onClick.add([this] { clicks += 100; });
    }
};

TEST_F(ScrollViews, TheNormalizedPositionRunsFromBottomToTopOfTheRoom) {
    EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 1}));  // at the top; no horizontal room

    scroll->set_verticalNormalizedPosition(0);
    EXPECT_NEAR(list->anchoredPosition.y, 600, 1e-3);
    EXPECT_NEAR(list->canvas_rect().y, -200, 1e-3);
    scroll->set_verticalNormalizedPosition(0.25f);
    EXPECT_NEAR(list->anchoredPosition.y, 450, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4);
    EXPECT_EQ(changes, 2);

    // A list no taller than its view has no room: 0, and setting it moves nothing.
    list->sizeDelta.y = 300;
    list->anchoredPosition = {0, 0};
    EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 0}));
    scroll->set_verticalNormalizedPosition(1);
    EXPECT_EQ(list->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(ScrollViews, AShortPressMoveStillClicks) {
    press({0, 150});
    move_to({0, 160});  // 5 px on this screen: below the threshold
    release({0, 160});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list->anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(changes, 0);
}

TEST_F(ScrollViews, ALongerMoveScrollsWithThePointerAndDoesNotClick) {
    press({0, 150});
    move_to({30, 200});  // diagonal: only the vertical axis scrolls
    EXPECT_TRUE(scroll->dragging());
    EXPECT_EQ(list->anchoredPosition, (Vec2{0, 50}));
    move_to({30, 250});
    release({30, 250});
    EXPECT_FALSE(scroll->dragging());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list->anchoredPosition, (Vec2{0, 100}));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 100 / 600.0f, 1e-4);
    EXPECT_GE(changes, 2);
    // The transform followed, so what is drawn moved too.
    EXPECT_NEAR(list->transform().local_position().y, 300, 1e-3);
}

TEST_F(ScrollViews, TheContentStopsAtItsLimits) {
    press({0, 150});
    move_to({0, 0});  // pulling the list down from its top: it stays
    EXPECT_EQ(list->anchoredPosition, (Vec2{0, 0}));
    move_to({0, 900});  // far up: the bottom of the list reaches the bottom of the view
    release({0, 900});
    EXPECT_NEAR(list->anchoredPosition.y, 600, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);

    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    press({0, 0});
    move_to({0, 100});
    release({0, 100});
    EXPECT_NEAR(list->anchoredPosition.y, 700, 1e-3);
}

TEST_F(ScrollViews, AFlickGlidesOnAndComesToRestInsideTheLimits) {
    scroll->inertia = true;
    press({0, 150});
    move_to({0, 200});
    move_to({0, 250});
    release({0, 250});
    const float released_at = list->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 0);
    frame();
    EXPECT_GT(list->anchoredPosition.y, released_at);
    for (int i = 0; i < 600 && scroll->velocity().sqr_length() > 0; ++i) frame();
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
    EXPECT_LE(list->anchoredPosition.y, 600 + 1e-3);
    // A new press stops nothing by itself, but a glide never runs during a drag.
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViews, RowsOutsideTheViewportTakeNoPresses) {
    // "Low" sits at y -500..-400 in the canvas: below the view, clipped away.
    click({0, -450});
    EXPECT_EQ(clicks, 0);
    scroll->set_verticalNormalizedPosition(0);  // now at y 100..200: inside
    click({0, 150});
    EXPECT_EQ(clicks, 100);
}

TEST_F(ScrollViews, APressOutsideTheViewDoesNotScrollIt) {
    press({0, 300});
    move_to({0, 500});
    release({0, 500});
    EXPECT_EQ(list->anchoredPosition, (Vec2{0, 0}));
    EXPECT_FALSE(scroll->dragging());
}

}  // namespace
}  // namespace ui_test
