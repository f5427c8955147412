// SDL's event queue works without a display: events are pushed by hand and read back.
#include "backends/sdl/sdl_events.hpp"

#include "render/renderer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec2;
using namespace engine;
using namespace engine::sdl;

namespace {

// 1080x960 off-screen: the game viewport is 540 wide, 270 pixels from the left.
class SdlEventsTest : public ::testing::Test {
  protected:
    // SDL has one event queue for the whole process. Flushing it last drops what creating the pump
    // and the renderer may have queued, so a test reads back only what it pushes.
    void SetUp() override {
        std::string error;
        pump = EventPump::create(&error);
        ASSERT_TRUE(pump) << error;
        renderer = render::Renderer::create_offscreen(1080, 960, &error);
        ASSERT_TRUE(renderer) << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    // SDL copies the event into its queue, so a local one is enough. The result is 1 when queued,
    // 0 when filtered out and negative on an error. A failed ASSERT here leaves only this helper,
    // not the test that called it.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void mouse_button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y down, unlike the
    // pixels of mouse events.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    void key(SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        push(e);
    }
    void window_event(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }

    std::unique_ptr<EventPump> pump;
    std::unique_ptr<render::Renderer> renderer;
    FrameEvents events;
};

}  // namespace

TEST_F(SdlEventsTest, TurnsOffSyntheticMouseAndTouchEvents) {
    // The second argument is what SDL returns for a hint that isn't set. Passing SDL_TRUE makes
    // the check fail unless the hint was really switched off.
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_TOUCH_MOUSE_EVENTS, SDL_TRUE));
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_TRUE));
}

TEST_F(SdlEventsTest, MouseAndTouchArriveInOrderInViewportCoordinates) {
    // Mouse pixels map to their centres, with y turned upwards: x is 270 - 270 + 0.5 = 0.5 and y
    // is 960 - 959 - 0.5 = 0.5.
    mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 959);
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 540;
        e.motion.y = 480;
        push(e);
    }
    mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 809, 0);
    mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 500);  // not the engine's
    mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 500, SDL_TOUCH_MOUSEID);  // synthetic
    // Touch has no half-pixel shift: 0.5 * 1080 - 270 = 270. At 0.25 the result is 0 and at 0.75
    // it is 540, the two edges of the viewport.
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 7, 0.25f, 1.0f);
    finger(SDL_FINGERUP, 7, 0.75f, 0.0f);
    pump->pump(*renderer, events);

    struct Expected {
        PointerSource source;
        PointerPhase phase;
        std::int64_t id;
        Vec2 position;
    };
    // Eight events were pushed and six are expected: the right button and the mouse event that SDL
    // derives from touch are dropped. The mouse has id 0, a finger keeps its own.
    const std::vector<Expected> expected = {
        {PointerSource::mouse, PointerPhase::down, 0, {0.5f, 0.5f}},
        {PointerSource::mouse, PointerPhase::move, 0, {270.5f, 479.5f}},
        {PointerSource::mouse, PointerPhase::up, 0, {539.5f, 959.5f}},
        {PointerSource::touch, PointerPhase::down, 7, {270, 480}},
        {PointerSource::touch, PointerPhase::move, 7, {0, 0}},  // left edge of the viewport
        {PointerSource::touch, PointerPhase::up, 7, {540, 960}},
    };
    // Has to stop the test on a mismatch, because the loop below indexes both lists.
    ASSERT_EQ(events.pointer.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events.pointer[i].source, expected[i].source) << i;
        EXPECT_EQ(events.pointer[i].phase, expected[i].phase) << i;
        EXPECT_EQ(events.pointer[i].id, expected[i].id) << i;
        EXPECT_EQ(events.pointer[i].position, expected[i].position) << i;
    }
}

TEST_F(SdlEventsTest, KeysWindowAndQuit) {
    // The repeated Escape must not be listed again. F11 is reported as a key and also toggles
    // fullscreen.
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, /*repeat=*/true);
    key(SDLK_F11);
    key(SDLK_a);
    window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_event(SDL_WINDOWEVENT_SIZE_CHANGED);
    pump->pump(*renderer, events);
    EXPECT_EQ(events.keys_pressed, (std::vector<std::string>{"Escape", "F11", "A"}));
    EXPECT_TRUE(events.fullscreen_toggled);
    EXPECT_TRUE(events.focus_lost);
    EXPECT_TRUE(events.focus_gained);
    EXPECT_TRUE(events.resized);
    EXPECT_FALSE(events.quit_requested);

    // Closing the window and SDL_QUIT are separate events, and each alone has to request quitting.
    window_event(SDL_WINDOWEVENT_CLOSE);
    pump->pump(*renderer, events);
    EXPECT_TRUE(events.quit_requested);
    EXPECT_TRUE(events.keys_pressed.empty()) << "each frame starts empty";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    pump->pump(*renderer, events);
    EXPECT_TRUE(events.quit_requested);
}
