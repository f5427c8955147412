// The safe-area helper of the canvases: the anchors it gives the "SafeArea" child, the one
// helper that polls the screen, and the notifications of a changed screen.
#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/frontend/frontend_world.hpp"

namespace game::test {
namespace {

class CanvasHelperTest : public FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        engine::Screen::set_size(1080, 2400);
        CanvasHelper::OnResolutionOrOrientationChanged.push_back([this] { ++notifications; });
    }

    /// A canvas with a stretched "SafeArea" child (or none) and its helper.
    CanvasHelper& add_canvas(const std::string& name, bool with_safe_area = true) {
        engine::GameObject& o = object(name);
        o.set_active(false);  // the canvas and its child exist before the helper wakes
        o.add_component<engine::Canvas>();
        if (with_safe_area) {
            engine::RectTransform& area =
                o.create_child("SafeArea").add_component<engine::RectTransform>();
            area.anchorMin = {0, 0};
            area.anchorMax = {1, 1};
            area.sizeDelta = {0, 0};
        }
        CanvasHelper& helper = o.add_component<CanvasHelper>();
        o.set_active(true);
        return helper;
    }
    static engine::RectTransform& area(CanvasHelper& helper) {
        return *helper.safeAreaTransform.get();
    }

    int notifications = 0;
};

void expect_anchors(engine::RectTransform& area, engine::Vec2 min, engine::Vec2 max) {
    EXPECT_FLOAT_EQ(area.anchorMin.x, min.x);
    EXPECT_FLOAT_EQ(area.anchorMin.y, min.y);
    EXPECT_FLOAT_EQ(area.anchorMax.x, max.x);
    EXPECT_FLOAT_EQ(area.anchorMax.y, max.y);
}

TEST_F(CanvasHelperTest, AnchorsTheSafeAreaAsFractionsOfTheCanvas) {
    platform::ScreenInfo::set_safe_area({0, 88, 1080, 2192});
    CanvasHelper& helper = add_canvas("Canvas");

    ASSERT_TRUE(helper.canvas);
    expect_anchors(area(helper), {0, 88.0f / 2400}, {1, 0.95f});
    EXPECT_TRUE(CanvasHelper::screenChangeVarsInitialized);
    EXPECT_EQ(CanvasHelper::lastSafeArea, (engine::Rect{0, 88, 1080, 2192}));
    EXPECT_EQ(CanvasHelper::lastResolution.y, 2400.0f);
}

TEST_F(CanvasHelperTest, ACanvasWithoutSafeAreaRegistersAndPollsButChangesNothing) {
    CanvasHelper& helper = add_canvas("Canvas", /*with_safe_area=*/false);
    EXPECT_FALSE(helper.safeAreaTransform);
    ASSERT_EQ(CanvasHelper::helpers.size(), 1u);

    platform::ScreenInfo::set_safe_area({0, 100, 1080, 2200});
    frame();
    EXPECT_EQ(CanvasHelper::lastSafeArea, (engine::Rect{0, 100, 1080, 2200})) << "it polled";
}

TEST_F(CanvasHelperTest, OnlyTheFirstPollsAndAChangeReachesEveryCanvas) {
    CanvasHelper& first = add_canvas("First");
    CanvasHelper& second = add_canvas("Second");
    ASSERT_EQ(CanvasHelper::helpers.size(), 2u);
    frame();

    platform::ScreenInfo::set_safe_area({0, 120, 1080, 2160});
    frame();
    expect_anchors(area(first), {0, 0.05f}, {1, 0.95f});
    expect_anchors(area(second), {0, 0.05f}, {1, 0.95f});

    // With the first one hidden nobody polls: the second is not element 0.
    first.game_object().set_active(false);
    platform::ScreenInfo::set_safe_area({0, 240, 1080, 2040});
    frame();
    expect_anchors(area(second), {0, 0.05f}, {1, 0.95f});

    engine::destroy(first.game_object());
    frame();  // the destroy happens at the end of this frame
    ASSERT_EQ(CanvasHelper::helpers.size(), 1u);
    EXPECT_EQ(CanvasHelper::helpers[0].get(), &second);
    frame();
    expect_anchors(area(second), {0, 0.1f}, {1, 0.95f});
}

TEST_F(CanvasHelperTest, ScreenChangesNotifyByPlatform) {
    add_canvas("Canvas");
    frame();

    // A resolution change notifies everywhere.
    engine::Screen::set_size(1080, 2340);
    frame();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(CanvasHelper::lastResolution.y, 2340.0f);

    // Turned on a desktop: only the resolution counts; the orientation is not tracked.
    engine::Screen::set_size(2340, 1080);
    frame();
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(CanvasHelper::lastOrientation, platform::ScreenOrientation::Portrait);

    // Turned back on a phone: the orientation change records the resolution too, so one
    // notification.
    platform::ScreenInfo::set_mobile(true);
    engine::Screen::set_size(1080, 2340);
    frame();
    EXPECT_EQ(notifications, 3);
    EXPECT_EQ(CanvasHelper::lastOrientation, platform::ScreenOrientation::Portrait);
    engine::Screen::set_size(2340, 1080);
    frame();
    EXPECT_EQ(notifications, 4);
    EXPECT_EQ(CanvasHelper::lastOrientation, platform::ScreenOrientation::Landscape);
    frame();
    EXPECT_EQ(notifications, 4) << "nothing changed: nothing raised";
}

TEST_F(CanvasHelperTest, ATurnAloneDoesNotReapplyTheSafeArea) {
    platform::ScreenInfo::set_safe_area({0, 120, 1080, 2160});
    CanvasHelper& helper = add_canvas("Canvas");
    platform::ScreenInfo::set_mobile(true);
    engine::Screen::set_size(2400, 1080);
    frame();
    EXPECT_EQ(notifications, 1);
    expect_anchors(area(helper), {0, 0.05f}, {1, 0.95f});
}

}  // namespace
}  // namespace game::test
