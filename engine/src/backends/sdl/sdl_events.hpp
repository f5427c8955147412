#pragma once
// Reads SDL's events once per frame into plain data for the loop and the engine's input.
// Positions are screen coordinates: pixels of the game viewport, origin bottom-left, y up.
#include "engine/math/vec.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace engine::render {
class Renderer;
}

namespace engine::sdl {

enum class PointerSource { mouse, touch };
enum class PointerPhase { down, move, up };

struct PointerEvent {
    PointerSource source = PointerSource::mouse;
    PointerPhase phase = PointerPhase::move;
    /// SDL's finger id for touches; 0 for the mouse, whose down/up are the left button only.
    std::int64_t id = 0;
    Vec2 position;
};

struct FrameEvents {
    bool quit_requested = false;  // window closed or the app told to end
    bool focus_gained = false;
    bool focus_lost = false;
    bool resized = false;
    bool fullscreen_toggled = false;  // F11, already applied to the renderer
    /// SDL key names of keys pressed this frame, without auto-repeat: "Escape", "F11", "A".
    std::vector<std::string> keys_pressed;
    /// Mouse and touch events in the order they happened, so a quick tap keeps both ends.
    std::vector<PointerEvent> pointer;

    void clear() { *this = FrameEvents(); }
};

class EventPump {
  public:
    /// Starts SDL's event queue (no display needed) and turns off SDL's synthetic
    /// mouse-from-touch and touch-from-mouse events: the engine's input decides.
    static std::unique_ptr<EventPump> create(std::string* error);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    /// Clears `out`, then reads every pending event into it.
    void pump(render::Renderer& renderer, FrameEvents& out);

    /// Adds one event to `out`: resizes and F11 are applied to `renderer` here.
    static void translate(const SDL_Event& event, render::Renderer& renderer, FrameEvents& out);

  private:
    EventPump() = default;
};

}  // namespace engine::sdl
