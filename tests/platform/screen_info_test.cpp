// What the game reads about the screen: size and orientation from the game screen, the safe
// area (the whole screen until the app sets one), and the mobile flag.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/render/screen.hpp"
#include "platform/screen_info.hpp"

namespace {

using platform::ScreenInfo;
using platform::ScreenOrientation;

/// Leaves the shared screen state as it found it.
class ScreenInfoTest : public ::testing::Test {
  protected:
    // Saves the size before a test changes it and resets the static area and flag, so that no test
    // depends on the one before.
    void SetUp() override {
        width_ = engine::Screen::width();
        height_ = engine::Screen::height();
        ScreenInfo::clear_safe_area();
        ScreenInfo::set_mobile(false);
    }
    void TearDown() override {
        engine::Screen::set_size(width_, height_);
        ScreenInfo::clear_safe_area();
        ScreenInfo::set_mobile(false);
    }

  private:
    int width_ = 0, height_ = 0;
};

TEST_F(ScreenInfoTest, SizeAndOrientationFollowTheScreen) {
    engine::Screen::set_size(1080, 2400);
    EXPECT_EQ(ScreenInfo::width(), 1080);
    EXPECT_EQ(ScreenInfo::height(), 2400);
    EXPECT_EQ(ScreenInfo::orientation(), ScreenOrientation::Portrait);
    engine::Screen::set_size(2400, 1080);
    EXPECT_EQ(ScreenInfo::orientation(), ScreenOrientation::Landscape);
    // The equal case decides the boundary: landscape needs a width strictly greater than the
    // height.
    engine::Screen::set_size(800, 800);
    EXPECT_EQ(ScreenInfo::orientation(), ScreenOrientation::Portrait)
        << "square counts as portrait";
}

TEST_F(ScreenInfoTest, TheSafeAreaIsTheWholeScreenUntilSet) {
    engine::Screen::set_size(1080, 2400);
    EXPECT_EQ(ScreenInfo::safe_area(), (engine::Rect{0, 0, 1080, 2400}));
    // With no area set, the answer is worked out from the current size and not remembered from the
    // earlier one.
    engine::Screen::set_size(540, 960);
    EXPECT_EQ(ScreenInfo::safe_area(), (engine::Rect{0, 0, 540, 960})) << "and follows it";

    // Larger than the current 540 by 960 screen, yet returned unchanged: a set area is not clipped
    // to the screen.
    ScreenInfo::set_safe_area({0, 88, 1080, 2192});
    EXPECT_EQ(ScreenInfo::safe_area(), (engine::Rect{0, 88, 1080, 2192}));
    ScreenInfo::clear_safe_area();
    EXPECT_EQ(ScreenInfo::safe_area(), (engine::Rect{0, 0, 540, 960}));
}

TEST_F(ScreenInfoTest, AnEmptySafeAreaIsRefusedAndTheOldOneKept) {
    // A valid area goes in first, so that keeping the old one can be told apart from falling back
    // to the whole screen.
    ScreenInfo::set_safe_area({10, 20, 300, 400});
    engine::log::begin_capture();
    // Zero width and negative height are tried separately, since either alone makes the area
    // empty. Each refusal must log the rectangle it was given.
    ScreenInfo::set_safe_area({0, 0, 0, 400});
    ScreenInfo::set_safe_area({0, 0, 300, -1});
    const std::string logged = engine::log::end_capture();
    EXPECT_EQ(ScreenInfo::safe_area(), (engine::Rect{10, 20, 300, 400}));
    EXPECT_NE(logged.find("0,0,0,400"), std::string::npos) << logged;
    EXPECT_NE(logged.find("0,0,300,-1"), std::string::npos) << logged;
}

TEST_F(ScreenInfoTest, TheMobileFlagIsOffUntilSet) {
    EXPECT_FALSE(ScreenInfo::is_mobile());
    ScreenInfo::set_mobile(true);
    EXPECT_TRUE(ScreenInfo::is_mobile());
}

}  // namespace
