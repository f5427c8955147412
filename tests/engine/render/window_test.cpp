// Real windows: these need a display (run under xvfb-run -a) and skip without one.
#include "backends/sdl/sdl_events.hpp"
#include "render/renderer.hpp"
#include "render_test_support.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using engine::Color;
using engine::Rect;
using engine::Vec2;
using namespace engine;
using namespace engine::render;

namespace {

/// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    // The name is kept as a pointer, so it must outlive the object; string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change, since setenv or unsetenv may invalidate what getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty text.
    std::optional<std::string> old_;
};

/// Lets SDL deliver the window system's events (resizes arrive asynchronously).
void pump_for(sdl::EventPump& pump, Renderer& r, sdl::FrameEvents& all, int ms) {
    const Uint32 until = SDL_GetTicks() + static_cast<Uint32>(ms);
    while (SDL_GetTicks() < until) {
        // Each round uses a fresh record, and only the resized flag is gathered into the caller's
        // one.
        sdl::FrameEvents e;
        pump.pump(r, e);
        all.resized |= e.resized;
        SDL_Delay(10);
    }
}

}  // namespace

TEST(Window, WithoutADisplayExplainsWhatToDoInOneLine) {
    // SDL_VIDEODRIVER is cleared too, because a driver named there, such as dummy, can open
    // without a display.
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    std::string error;
    EXPECT_FALSE(Renderer::create_window(540, 960, "test", &error));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST(Window, DrawsResizesAndGoesFullScreen) {
    std::string error;
    auto r = Renderer::create_window(540, 960, "Grabline window test", &error);
    if (!r) GTEST_SKIP() << "no window: " << error;
    auto pump = sdl::EventPump::create(&error);
    ASSERT_TRUE(pump) << error;
    sdl::FrameEvents events;
    pump_for(*pump, *r, events, 100);
    EXPECT_EQ(r->viewport(), (Rect{0, 0, 540, 960}));

    r->set_view({0, 0}, 8);
    r->begin_frame({0.2f, 0.2f, 0.2f, 1});
    r->draw_box({0, 0}, {2, 2}, 0, {1, 0, 0, 1});
    r->present();
    // The software renderer keeps the presented frame readable.
    EXPECT_TRUE(render_test::near(r->read_pixel(270, 480), {1, 0, 0, 1}));
    EXPECT_TRUE(render_test::near(r->read_pixel(10, 10), {0.2f, 0.2f, 0.2f, 1}));

    SDL_SetWindowSize(r->sdl_window(), 720, 960);
    // Earlier events are dropped so that a resize from before cannot satisfy the check below.
    events = {};
    pump_for(*pump, *r, events, 300);
    EXPECT_TRUE(events.resized);
    // The 540 wide picture is centred in the 720 wide window, leaving bars of (720 - 540) / 2 = 90
    // pixels on each side.
    EXPECT_EQ(r->viewport(), (Rect{90, 0, 540, 960}));
    // Screen y counts up from the bottom and positions are pixel centres: x is 90 - 90 + 0.5 and y
    // is 960 - 959 - 0.5.
    EXPECT_EQ(r->window_to_screen(90, 959), (Vec2{0.5f, 0.5f}));
    r->begin_frame({0.2f, 0.2f, 0.2f, 1});
    r->present();
    render_test::TempDir dir;
    ASSERT_TRUE(r->save_png((dir.path() / "window.png").string(), &error)) << error;

    ASSERT_FALSE(r->is_fullscreen());
    r->toggle_fullscreen();
    pump_for(*pump, *r, events, 300);
    EXPECT_TRUE(r->is_fullscreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(r->sdl_window(), &w, &h);
    // The full-screen size depends on the display, so the expected viewport is computed from the
    // size SDL reports.
    EXPECT_EQ(r->viewport(), fit_game_viewport(w, h));
    r->toggle_fullscreen();
    pump_for(*pump, *r, events, 300);
    EXPECT_FALSE(r->is_fullscreen());
}
