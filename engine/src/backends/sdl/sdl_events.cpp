/*
 * Turns SDL's queue into a FrameEvents value that a frame can read. EventPump::create sets hints
 * and starts the event subsystem, and the destructor gives it back. Each pump empties the caller's
 * FrameEvents, then hands the pending events one by one to translate, which sets flags or appends
 * keys and pointer entries. The renderer is passed along because resizes and F11 act on it at
 * once, and because it converts window positions to screen ones.
 */
#include "backends/sdl/sdl_events.hpp"

#include "backends/sdl/sdl_subsystems.hpp"
#include "render/renderer.hpp"

#include <SDL.h>

namespace engine::sdl {
namespace {

void add_pointer(FrameEvents& out, PointerSource source, PointerPhase phase, std::int64_t id,
                 Vec2 position) {
    out.pointer.push_back({source, phase, id, position});
}

void translate_window_event(const SDL_WindowEvent& w, render::Renderer& renderer,
                            FrameEvents& out) {
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.quit_requested = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.focus_gained = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.focus_lost = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.resized = true;
            // Done here and not after the loop, so events later in the same queue are translated
            // with the resize already handled.
            renderer.handle_resize();
            break;
        default:
            break;
    }
}

}  // namespace

std::unique_ptr<EventPump> EventPump::create(std::string* error) {
    // With both kinds of synthetic event on, one tap could arrive as a finger and again as a left
    // button.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Every press is the player's. Without this, SDL on X11 drops a click that comes within a
    // moment of the window's gaining focus, and a window that has just appeared (its queue read
    // only once the game has loaded) or that the pointer has just entered gets both at once.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // On failure no EventPump is built, so the destructor never stops a subsystem that did not
    // start.
    if (init_sdl_subsystem(SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot start SDL events: ") + SDL_GetError();
        return nullptr;
    }
    // std::make_unique cannot reach the private constructor.
    return std::unique_ptr<EventPump>(new EventPump());
}

EventPump::~EventPump() {
    quit_sdl_subsystem(SDL_INIT_EVENTS);
}

void EventPump::pump(render::Renderer& renderer, FrameEvents& out) {
    out.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event, renderer, out);
}

void EventPump::translate(const SDL_Event& e, render::Renderer& renderer, FrameEvents& out) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.quit_requested = true;
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            out.focus_lost = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.focus_gained = true;
            break;
        case SDL_WINDOWEVENT:
            translate_window_event(e.window, renderer, out);
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            // SDL gives an empty name, not null, for a key it has no name for.
            if (!name || !*name) break;
            out.keys_pressed.emplace_back(name);
            // The name is already in keys_pressed by now, so a reader of the keys sees F11 as well
            // as the flag.
            if (e.key.keysym.sym == SDLK_F11) {
                renderer.toggle_fullscreen();
                out.fullscreen_toggled = true;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            add_pointer(out, PointerSource::mouse,
                        e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::down : PointerPhase::up, 0,
                        renderer.window_to_screen(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion comes with or without a button held, so a move may have no down before it.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            add_pointer(out, PointerSource::mouse, PointerPhase::move, 0,
                        renderer.window_to_screen(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come normalised to the window.
            const Vec2 window = renderer.window_size();
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::down
                                       : e.type == SDL_FINGERUP ? PointerPhase::up
                                                                : PointerPhase::move;
            // A finger at x 0.5 in a window 800 wide becomes 400 before the renderer converts it.
            add_pointer(out, PointerSource::touch, phase,
                        static_cast<std::int64_t>(e.tfinger.fingerId),
                        renderer.window_position_to_screen(
                            {e.tfinger.x * window.x, e.tfinger.y * window.y}));
            break;
        }
        default:
            break;
    }
}

}  // namespace engine::sdl
