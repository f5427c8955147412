// install_display without drawing, and with a real window when a display exists (under
// xvfb-run -a); window cases skip otherwise.
#include "engine/render/display.hpp"
#include "../render_test_support.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "render/render_system.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

// Opens a runtime's output through install_display in three forms: headless with nothing drawn,
// headless with an off-screen picture, and a real window. The display works through the runtime's
// hooks, so sizes, input and pictures are checked after run_frame has been called. Screen size is
// shared by the whole process, which is why tests that leave a different size put 540 by 960 back.
// The window tests install the display in their fixture, skip when that fails, and feed SDL events
// into the queue as the window system would.
TEST(Display, HeadlessWithoutOffscreenOnlyKeepsTheScreenSized) {
    Runtime rt{1};
    int earlier_render_hook = 0;
    // Added before install_display, so the count shows whether installing keeps a hook that was
    // already there.
    rt.hooks().render.add([&](Runtime&) { ++earlier_render_hook; });
    DisplayOptions options;
    options.headless = true;
    options.width = 720;
    options.height = 1280;
    std::string error;
    ASSERT_TRUE(install_display(rt, options, error)) << error;
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    // Sets a wrong size on purpose: the next frame has to restore the 720 by 1280 from the
    // options.
    Screen::set_size(10, 10);
    rt.run_frame(1 / 60.f);
    EXPECT_EQ(earlier_render_hook, 1);  // chained, not replaced
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);

    // In this mode there is no picture to save, so the call must fail, name the path and create no
    // file.
    EXPECT_FALSE(save_screenshot(rt, "/tmp/never.png", error));
    EXPECT_NE(error.find("cannot save screenshot /tmp/never.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
    Screen::set_size(540, 960);
}

TEST(Display, InstallFaultsAreOneClearLine) {
    Runtime rt{1};
    std::string error;
    DisplayOptions bad;
    bad.headless = true;
    bad.offscreen = true;
    // Only the width is bad. The message shows both numbers, with the height left at its default
    // of 960.
    bad.width = 0;
    EXPECT_FALSE(install_display(rt, bad, error));
    EXPECT_NE(error.find("0x960"), std::string::npos) << error;

    DisplayOptions good;
    good.headless = true;
    // The same runtime accepts a good install after the refused one, so a failed attempt must not
    // leave it marked as open.
    ASSERT_TRUE(install_display(rt, good, error)) << error;
    EXPECT_FALSE(install_display(rt, good, error));
    EXPECT_NE(error.find("already open"), std::string::npos) << error;
}

TEST(Display, AScreenshotNeedsADrawnFrame) {
    Runtime rt{1};
    DisplayOptions options;
    options.headless = true;
    options.offscreen = true;
    std::string error;
    ASSERT_TRUE(install_display(rt, options, error)) << error;
    render_test::TempDir dir;
    const std::string file = (dir.path() / "shot.png").string();
    EXPECT_FALSE(save_screenshot(rt, file, error));
    EXPECT_NE(error.find("no frame has been drawn yet"), std::string::npos) << error;
    // One frame is enough, even with no scene active, to give the screenshot something to save.
    rt.run_frame(1 / 60.f);
    ASSERT_TRUE(save_screenshot(rt, file, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(file));
    // Missing folders are not created; the save fails and its message carries the path.
    EXPECT_FALSE(save_screenshot(rt, (dir.path() / "no/such/folder/shot.png").string(), error));
    EXPECT_NE(error.find("no/such/folder/shot.png"), std::string::npos) << error;
}

TEST(Display, WithoutADisplayTheWindowFailsWithHowToRunInstead) {
    const char* display = std::getenv("DISPLAY");
    // The values are copied because the pointers from getenv may stop being valid once the
    // environment changes. Afterwards the pointers only tell whether a variable was set at all.
    const std::string saved = display ? display : "";
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string saved_wayland = wayland ? wayland : "";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string saved_driver = driver ? driver : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    Runtime rt{1};
    std::string error;
    const bool opened = install_display(rt, DisplayOptions{}, error);
    // The environment is restored before any check, so later window tests in the same process can
    // still find the display. A variable that was unset before stays unset.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", saved_wayland.c_str(), 1);
    if (driver) setenv("SDL_VIDEODRIVER", saved_driver.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_NE(error.find("xvfb-run -a grabline"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // Nothing half open: no hooks were installed.
    EXPECT_FALSE(rt.hooks().render);
    EXPECT_FALSE(rt.hooks().input);
}

TEST(Display, KeepingTheScreenAwakeNeedsAWindow) {
    Runtime rt{1};
    EXPECT_FALSE(keep_screen_awake(rt, true));  // nothing installed
    DisplayOptions options;
    options.headless = true;
    options.offscreen = true;
    std::string error;
    ASSERT_TRUE(install_display(rt, options, error)) << error;
    EXPECT_FALSE(keep_screen_awake(rt, true));  // off-screen: no screen to keep awake
}

// Gives each window test its own runtime and window. When SetUp skips, it returns before the scene
// is activated and the test body does not run, but TearDown still does.
class WindowDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        DisplayOptions options;
        options.title = "Grabline display test";
        if (!install_display(rt, options, error)) GTEST_SKIP() << "no window: " << error;
        rt.activate_scene(std::make_unique<Scene>("S", 0));
    }
    void TearDown() override { Screen::set_size(540, 960); }

    /// Runs frames for a while so the window system's answers arrive.
    void run_for(int ms) {
        // The limit is in real milliseconds, while each frame advances the game by 1/60 s whatever
        // time has passed. With a 10 ms pause per frame, 300 ms gives at most about 30 frames. A
        // quit request ends the wait early.
        const Uint32 until = SDL_GetTicks() + static_cast<Uint32>(ms);
        while (SDL_GetTicks() < until && !rt.quit_requested()) {
            rt.run_frame(1 / 60.f);
            SDL_Delay(10);
        }
    }
    // Borrowed from the runtime's renderer, which must have been installed; callers do not destroy
    // it.
    SDL_Window* window() { return render::RenderSystem::of(rt).renderer->sdl_window(); }

    Runtime rt{1};
};

TEST_F(WindowDisplay, EventsReachInputAndClosingAsksToQuit) {
    run_for(100);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.windowID = SDL_GetWindowID(window());
    click.button.x = 100;
    click.button.y = 900;  // y down in the window: 60 px from the bottom
    // SDL copies the event into its queue, so the local variable can be reused or go out of scope.
    SDL_PushEvent(&click);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    rt.run_frame(1 / 60.f);
    EXPECT_TRUE(rt.input().pointer_went_down());
    // Positions refer to the centre of a pixel, hence 100 + 0.5. Vertically the axis is flipped:
    // 960 - 900 - 0.5 = 59.5.
    EXPECT_NEAR(rt.input().pointer_position().x, 100.5f, 0.01f);
    EXPECT_NEAR(rt.input().pointer_position().y, 59.5f, 0.01f);
    EXPECT_TRUE(rt.input().key_went_down("Space"));
    EXPECT_FALSE(rt.quit_requested());

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    // The close request arrives as a window event for this window, not as SDL_QUIT, and must still
    // end the run.
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window());
    SDL_PushEvent(&close);
    rt.run_frame(1 / 60.f);
    EXPECT_TRUE(rt.quit_requested());
}

TEST_F(WindowDisplay, TheScreenSaverFollowsTheKeepAwakeWish) {
    ASSERT_TRUE(keep_screen_awake(rt, true));
    // Read back from SDL itself: keeping the screen awake means its screen saver is off, and the
    // second half of the test turns it on again.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    ASSERT_TRUE(keep_screen_awake(rt, false));
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(WindowDisplay, ResizingLetterboxesAndTheScreenFollowsTheViewport) {
    GameObject& eye = rt.scenes().active()->create_object("Main Camera");
    eye.set_tag("MainCamera");
    eye.add_component<Camera>().backgroundColor = {0, 0, 1, 1};
    run_for(100);
    SDL_SetWindowSize(window(), 720, 960);
    // The window system answers a resize later, so frames keep running until the new size has come
    // through.
    run_for(300);
    // At 720 by 960 the height limits the picture: 960 × 9 / 16 = 540, leaving bars of 90 pixels
    // on both sides.
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    SDL_SetWindowSize(window(), 540, 480);
    run_for(300);
    // Here 480 × 9 / 16 = 270, so half of the 540 pixel width is bars.
    EXPECT_EQ(Screen::width(), 270);
    EXPECT_EQ(Screen::height(), 480);

    render_test::TempDir dir;
    std::string error;
    const std::string file = (dir.path() / "window.png").string();
    ASSERT_TRUE(save_screenshot(rt, file, error)) << error;
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_TRUE(shot);
    // The screenshot covers the whole window with its bars, so it is 540 wide although the game's
    // screen is 270.
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 480);
    SDL_FreeSurface(shot);

    // F11 both ways; without a window manager the window may keep the full-screen size.
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    for (const bool full : {true, false}) {
        SDL_PushEvent(&f11);
        run_for(300);
        ASSERT_EQ(render::RenderSystem::of(rt).renderer->is_fullscreen(), full);
        int w = 0, h = 0;
        SDL_GetWindowSize(window(), &w, &h);
        // The full-screen size depends on the machine, so the expected size is worked out from the
        // window's actual size.
        EXPECT_EQ(Screen::width(), int(render::fit_game_viewport(w, h).w)) << full;
        EXPECT_EQ(Screen::height(), int(render::fit_game_viewport(w, h).h)) << full;
    }
}

}  // namespace
