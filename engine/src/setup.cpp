#include "engine/setup.hpp"

#include "backends/host.hpp"

#include "engine/anim/anim_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/calendar_clock.hpp"
#include "engine/device/device_services.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/display.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

void register_engine_components() {
    register_render_components();
    register_physics_components();
    register_audio_components();
    register_ui_components();
    register_anim_components();
}

bool setup_engine(Runtime& rt, const EngineOptions& options, std::string& error) {
    register_engine_components();
    const bool headless = options.purpose != RunPurpose::Window;
    DisplayOptions display;
    display.headless = headless;
    display.offscreen = options.purpose == RunPurpose::Headless && options.offscreen;
    display.width = options.window_width;
    display.height = options.window_height;
    display.accelerated = options.accelerated || host::window_needs_accelerated_renderer();
    // A test sets the screen's size itself; a display would reset it to its own every frame.
    if (options.purpose != RunPurpose::Test && !install_display(rt, display, error)) return false;
    install_device(rt, options.device, headless);
    install_audio(rt, headless);
    // The interface takes its presses first, so picking in the world can leave them alone.
    install_ui(rt);
    install_physics(rt);
    CalendarClock::install(rt, options.now);
    return true;
}

}  // namespace engine
