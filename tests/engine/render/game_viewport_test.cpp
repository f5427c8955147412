#include "render/game_viewport.hpp"
#include "render/renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::Rect;
using engine::Vec2;
using namespace engine::render;

TEST(GameViewport, FitsTheLargestCentredNineBySixteenArea) {
    struct Case {
        int w, h;
        Rect expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exact portrait: every pixel kept
        {1080, 960, {270, 0, 540, 960}},    // too wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},    // too tall: bars above and below
        {1920, 1080, {656, 0, 608, 1080}},  // landscape desktop
        {1000, 1000, {218, 0, 563, 1000}},
        {541, 960, {0, 0, 540, 960}},  // one spare column
        {9, 16, {0, 0, 9, 16}},
        {1, 1, {0, 0, 1, 1}},
        {0, 960, {}},
        {540, -5, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fit_game_viewport(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(GameViewport, KeepsTheAspectAndStaysInsideForAnyWindow) {
    for (int w = 100; w <= 2000; w += 37) {
        for (int h = 100; h <= 2000; h += 41) {
            const Rect v = fit_game_viewport(w, h);
            const std::string size = std::to_string(w) + "x" + std::to_string(h);
            ASSERT_GE(v.x, 0) << size;
            ASSERT_GE(v.y, 0) << size;
            ASSERT_LE(v.x + v.w, w) << size;
            ASSERT_LE(v.y + v.h, h) << size;
            // One side fills the window; the other is 9:16 of it within rounding.
            ASSERT_TRUE(v.w == w || v.h == h) << size;
            ASSERT_LE(std::abs(v.w * 16 - v.h * 9), 16) << size;
            // Centred: the bars differ by at most a pixel.
            ASSERT_LE(std::abs((w - v.x - v.w) - v.x), 1) << size;
            ASSERT_LE(std::abs((h - v.y - v.h) - v.y), 1) << size;
        }
    }
}

TEST(GameViewport, WindowPixelsMapToScreenWithYUp) {
    std::string error;
    auto r = Renderer::create_offscreen(1080, 960, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->viewport(), (Rect{270, 0, 540, 960}));
    EXPECT_EQ(r->viewport_size(), (Vec2{540, 960}));
    struct Case {
        int wx, wy;
        Vec2 screen;
    };
    const Case cases[] = {
        {270, 959, {0.5f, 0.5f}},      // bottom-left pixel of the viewport
        {809, 0, {539.5f, 959.5f}},    // top-right pixel
        {540, 480, {270.5f, 479.5f}},  // centre
        {0, 0, {-269.5f, 959.5f}},     // in the left bar: outside the viewport
    };
    for (const Case& c : cases)
        EXPECT_EQ(r->window_to_screen(c.wx, c.wy), c.screen) << c.wx << "," << c.wy;
    EXPECT_EQ(r->window_position_to_screen({540, 960}), (Vec2{270, 0}));
}

TEST(GameViewport, ViewMapsWorldUnitsToViewportPixels) {
    ViewTransform v;
    v.center = {10, -4};
    v.ortho_size = 8;  // 16 world units from bottom to top
    v.viewport_size = {540, 960};
    EXPECT_FLOAT_EQ(v.pixels_per_unit(), 60);
    EXPECT_EQ(v.world_to_screen({10, -4}), (Vec2{270, 480}));
    EXPECT_EQ(v.world_to_screen({10, 4}), (Vec2{270, 960}));  // top edge
    EXPECT_EQ(v.world_to_screen({5.5f, -12}), (Vec2{0, 0}));  // bottom-left corner
    const Vec2 back = v.screen_to_world(v.world_to_screen({3.25f, 1.5f}));
    EXPECT_NEAR(back.x, 3.25f, 1e-4f);
    EXPECT_NEAR(back.y, 1.5f, 1e-4f);
}
