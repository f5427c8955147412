// install_display, screenshots, the overlay pass and the render components' registration.
#include "engine/render/display.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/overlay.hpp"
#include "engine/render/resources.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text.hpp"
#include "render/render_system.hpp"

#include <SDL.h>

#include <string>

namespace engine {

using render::RenderSystem;

// Returns false and leaves SDL's screen saver setting alone when the runtime has no window.
bool keep_screen_awake(Runtime& rt, bool awake) {
    RenderSystem& system = RenderSystem::of(rt);
    if (!system.renderer || !system.renderer->has_window()) return false;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    return true;
}

bool install_display(Runtime& rt, const DisplayOptions& options, std::string& error) {
    RenderSystem& system = RenderSystem::of(rt);
    // The service may exist long before a display does, because RenderSystem::of makes it on
    // demand, for example to set an overlay. This flag, not the service, tells whether a display
    // is open.
    if (system.installed) {
        error = "the display is already open";
        return false;
    }
    // Made aside and kept only when all of it works, so a failure leaves nothing half open.
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<sdl::EventPump> events;
    std::string why;
    if (options.headless) {
        if (options.width <= 0 || options.height <= 0) {
            error = "cannot run with a " + std::to_string(options.width) + "x" +
                    std::to_string(options.height) + " screen: both sizes must be positive";
            return false;
        }
        // Without off-screen drawing the renderer stays null and the install still succeeds; the
        // render hook then only keeps the screen size up to date.
        if (options.offscreen) {
            renderer = render::Renderer::create_offscreen(options.width, options.height, &why);
            if (!renderer) {
                error = "cannot draw off-screen: " + why;
                return false;
            }
        }
    } else {
        renderer = render::Renderer::create_window(options.width, options.height, options.title,
                                                   &why, options.accelerated);
        if (!renderer) {
            error = why;
            return false;
        }
        // Only a window has events to pump, so the headless branch leaves this null and no input
        // hook is added below.
        events = sdl::EventPump::create(&why);
        if (!events) {
            error = why;
            return false;
        }
    }

    system.options = options;
    system.renderer = std::move(renderer);
    system.events = std::move(events);
    // Must follow the move above: the cache is built on the renderer the system now owns, and the
    // local pointer is null by this point.
    if (system.renderer)
        system.textures =
            std::make_unique<render::TextureCache>(*system.renderer, Resources::root());
    system.installed = true;
    // Reads the options and the renderer, so both have to be in place. Screen then has its size
    // before the first frame runs.
    system.update_screen_size();

    RenderSystem* s = &system;  // a service lives as long as its runtime, hooks included
    if (s->events) {
        rt.hooks().input.add([s](Runtime& r) { s->input_phase(r); });
    }
    rt.hooks().render.add([s](Runtime& r) { s->render_phase(r); });
    return true;
}

bool save_screenshot(Runtime& rt, const std::string& path, std::string& error) {
    // Asks for an existing service rather than calling RenderSystem::of, so a failed request does
    // not create one.
    RenderSystem* system = rt.service<RenderSystem>();
    if (!system || !system->renderer) {
        error = "cannot save screenshot " + path +
                ": this run draws nothing (a headless run draws only off-screen, as with "
                "--screenshot)";
        return false;
    }
    // Counts frames from the render phase and from draw_frame_now; the redraw below is neither
    // counted nor presented.
    if (system->frames_drawn == 0) {
        error = "cannot save screenshot " + path + ": no frame has been drawn yet";
        return false;
    }
    // A GPU renderer keeps nothing after showing a frame: draw the same state again.
    if (!system->renderer->keeps_last_frame()) system->draw_frame(rt);
    return system->renderer->save_png(path, &error);
}

void set_frame_drawing(Runtime& rt, bool draw) {
    RenderSystem::of(rt).drawing = draw;
}

// Draws even while set_frame_drawing has drawing switched off, and does not present the result.
// Raising the count lets save_screenshot accept the frame.
bool draw_frame_now(Runtime& rt) {
    RenderSystem* system = rt.service<RenderSystem>();
    if (!system || !system->renderer) return false;
    system->draw_frame(rt);
    ++system->frames_drawn;
    return true;
}

// Replaces the single first pass; an empty one removes it. Passes from add_overlay_pass run after
// it, in the order they were added.
void set_overlay_pass(Runtime& rt, OverlayPass pass) {
    RenderSystem::of(rt).overlay = std::move(pass);
}

void add_overlay_pass(Runtime& rt, OverlayPass pass) {
    // Empty passes are dropped here because draw_frame calls each entry of this list without
    // testing it.
    if (pass) RenderSystem::of(rt).later_overlays.push_back(std::move(pass));
}

void register_render_components() {
    Registry& registry = Registry::global();
    registry.add<Camera>("Camera");
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<LineRenderer>("LineRenderer");
    registry.add<Text>("Text");
}

Rect game_viewport_in_window(const Runtime& rt) {
    auto* system = rt.service<RenderSystem>();
    if (!system) return {};
    int width = system->options.width, height = system->options.height;
    Rect viewport;
    if (system->renderer && system->renderer->has_window()) {
        viewport = system->renderer->viewport();
        const Vec2 output = system->renderer->output_size();
        width = static_cast<int>(output.x);
        height = static_cast<int>(output.y);
    } else {
        viewport = render::fit_game_viewport(width, height);
    }
    // Flips y from the top-left origin to the bottom-left one. A headless 450x1001 screen gives a
    // 450x800 viewport with y 100, so the result has y 1001 - 100 - 800 = 101.
    return {viewport.x, static_cast<float>(height) - viewport.y - viewport.h, viewport.w,
            viewport.h};
}

}  // namespace engine
